// The start and end of the persons module: the index's state (the name of
// the person file created last) and the search's (its saved query and
// custom texts, the silent mode), which belong together. Apart from the
// index, so that the index can be built without the search and its
// screens.
#include "contacts/person_index.h"
#include "contacts/person_search.h"

void init_persons_index() {
  init_person_search();
  person_index_reset();
}

void final_persons_index() {
  init_person_search();
  release_person_index();
}
