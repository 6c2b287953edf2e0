// The person screens: Find Persons, New Persons and Open Person.
//
// The forms keep their layout for as many custom categories as fit inside
// the 640 x 480 window with the border and the buttons below them (Find
// Persons up to 8, Open Person up to 12 with the program's font); the
// categories beyond are left off that form: their values stay in the
// record and are saved unchanged, and they are not searched.
#pragma once
#include <string>

// Runs the Find Persons screen until the user leaves it or a search had hits.
void find_persons_window();
// Runs the New Persons screen; true when a person was created.
bool new_person_window();
// Runs the Open Person window on the current person until the user leaves it
// or deletes the person; its exit request is cleared when it returns.
void open_person_window();

// The box that tells that the current person has no file in "Database"
// (it was deleted, for instance) and that nothing was done.
void tell_person_without_file();

// Module start and end: the custom query texts of Find Persons empty.
void init_person_windows_unit();
void final_person_windows_unit();

// How many custom categories the form showed when it was built last.
int find_persons_categories_shown();
int open_person_categories_shown();
// The custom query text of category i (1..20) that Find Persons keeps
// between its windows.
std::string find_persons_custom_query(int i);
