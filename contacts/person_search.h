// The person search and its result list.
//
// search_persons walks the persons index "Database\map.map" from a given
// line, loads every listed person into the current record, tests it against
// the query and shows each hit as a classic button in the result window
// "Teldrum , Find Person", a page at a time. The result list then runs until
// the user leaves it: a hit opens the Open Person window on that person,
// "next(" shows the next page, "exit" or the close control leave the list.
// A hit whose person file is gone (deleted from its window, or by another
// program) opens no window: the box of a person without a file tells it,
// and the page stays as it is.
// In silent mode (the holidays window) nothing is drawn and no list runs:
// the call only adds the hits' "selection(" objects to the object table.
//
// Commands carried by the buttons' NAMEs, cut with the field splitter's
// default separators:
//   "selection(" n ",," name " " surname   a hit, n from 1 per page
//   "next(" k        k = index lines that this and the earlier pages read
//   "exit"
// A hit's command names it only by its place n: the page keeps its hits'
// person files, as their index lines name them, in a table of its own, and
// a hit opens (and its delete removes) exactly the file of its place, so no
// character of a file name can cut the command. Field 3 stays empty and
// field 4 is the shown name, which the holidays window reads.
// "next(" starts the next page after the last hit shown: when persons
// opened from the page were deleted, the lines the deletes took out of the
// index above that point are taken off k.
//
// A page keeps every one of its buttons inside the 640 x 480 window and off
// its frame's right band: it ends before a hit that would leave no room for
// "next(" and "exit" below it, and that hit starts the next page. A hit's
// caption is cut with ".." when its button would reach the frame; its NAME
// keeps the whole name.
#pragma once
#include <string>

#include "contacts/persons.h"

// Switches the silent mode (off at start).
void set_search_silent(bool on);
bool search_silent();

// Walks the index from line start + 1 (start lines are skipped) and lists the
// persons that match the query; custom query texts 1..custom_count take
// part (the others count as empty). True when the page has at least one
// hit. Unless silent, the page is drawn and the result list runs before the
// call returns. Either way the current person is afterwards the one that
// was current before the call (an empty one when there was none). Without
// a readable index the answer is false at once and nothing is drawn.
// In silent mode every hit gets its button, up to the object table's
// capacity: the walk stops when the table is full.
bool search_persons(int start, const PERSONQUERY& query, int custom_count);

// The person file of hit n of the page built last (in silent mode: of the
// last call), '' when the page has no hit n.
std::string search_hit_file(int place);

// The result list's loop, on the page built last; returns when the user
// leaves the list.
void search_results_loop();
// Clears the object table and draws the empty result window (its frame
// stays on the screen, its window controls stay in the table).
void open_search_results_window();

// The module's state back to program start: saved query empty, silent off.
void init_person_search();
