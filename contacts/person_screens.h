// The person screens: Find Persons, New Persons and Open Person.
#pragma once

// Runs the Find Persons screen until the user leaves it or a search had hits.
void find_persons_window();
// Runs the New Persons screen; true when a person was created.
bool new_person_window();
// Runs the Open Person window on the current person until the user leaves it
// or deletes the person; its exit request is cleared when it returns.
void open_person_window();
