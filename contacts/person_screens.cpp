#include "contacts/person_screens.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "contacts/person_index.h"
#include "contacts/person_search.h"
#include "contacts/persons.h"
#include "contacts/program_folder.h"
#include "contacts/screens.h"
#include "gui/event_turn.h"
#include "gui/objects.h"
#include "gui/painters.h"
#include "gui/start.h"
#include "platform/cp_text.h"
#include "platform/files.h"
#include "platform/kavrounit.h"

namespace {

// The forms' right edge for text boxes, and the window's inside.
constexpr int kFormRight = 630;
constexpr int kRightEdge = 639;
constexpr int kBottomEdge = 479;
// A category label is never cut narrower than this; an even category whose
// label would have less room starts a row of its own.
constexpr int kNarrowestLabel = 40;

// Sample texts whose widths size the text boxes.
const char* const kLongName = "KavroNavouxodonosoras";
const char* const kLongAddress = "KavroNavouxodonosoras 999999999";
const char* kCountry() { return "Ελλάδα1"_cp; }
const char* const kTelephone = "00301234567890";

// The custom query texts of Find Persons: [i - 1] belongs to category i.
// They outlive the window.
std::string custom_query[MAX_CUSTOM_FIELDS];

// How many categories each form showed when it was built last.
int find_form_categories = 0;
int person_form_categories = 0;

void no(const std::string& name, const std::string& type, const std::string& value, int x1, int y1, int x2,
        int y2 = 0) {
  create_object(name, type, value, "no", "", "", x1, y1, x2, y2);
}

std::string prev() { return last_created_object_name(); }
int prev_y1() { return object_y1(prev()); }
int prev_x2() { return object_x2(prev()); }
int prev_y2() { return object_y2(prev()); }

// Where a form's label goes: 10 pixels right of the last object, on its
// text line, or at x 25 of a new row `gap` pixels below it.
struct At {
  int x, y;
};
At beside() { return {prev_x2() + 10, prev_y1() + 3}; }
At new_row(int gap = 15) { return {25, prev_y2() + gap}; }

// A label at `at` and its empty text box beside it, 3 pixels higher: the box
// from box_x (0: 10 pixels after the label) to `reach` pixels past the
// label's end (0: to the form's right edge).
void labelled_box(const std::string& label, const std::string& caption, const std::string& box, At at, int reach,
                  int box_x = 0) {
  no(label, "label", caption, at.x, at.y, 0);
  no(box, "textbox", "", box_x ? box_x : prev_x2() + 10, prev_y1() - 3, reach ? prev_x2() + reach : kFormRight);
}

// A classic button is its caption's width + 20 wide, 44 at least: the
// width create_object gives it.
int classic_button_width(const std::string& caption) { return std::max(44, text_width(caption) + 20); }

// The text cut, with "..", to the width in pixels.
std::string cut_to_width(const std::string& text, int width) {
  if (text_width(text) <= width) return text;
  std::string out = text;
  while (!out.empty() && text_width(out + "..") > width) out.pop_back();
  return out + "..";
}

// Starts a screen: an empty table, black comments, the window object drawn
// and taken out of the table again (its frame and controls stay).
void open_frame(const char* title, int x2, int y2) {
  set_comment_colour(make_colour(0, 0, 0), "comment");
  draw_screen_frame(title, 0, 0, x2, y2);
}
// The same for a trial build that only measures: nothing is drawn.
void open_trial_frame(const char* title, int x2, int y2) {
  reset_objects(0);
  create_object("main_window", "window", title, "", "", "", 0, 0, x2, y2);
  delete_object("main_window", "NAME");
}

// The custom rows below the last object, for categories 1..n: two to a row,
// a label and its text box each. A label whose category name would push its
// box past the form's right edge is cut with ".."; a second category with too
// little room left starts a row of its own.
void create_custom_rows(int n) {
  const int t = text_width(kTelephone);
  bool row_open = false;
  for (int i = 1; i <= n; ++i) {
    const std::string label = "cust_comm(" + int_to_text(i);
    const std::string box = "cust(" + int_to_text(i);
    const std::string colon = " :";
    std::string caption = custom_category(i) + colon;
    int x1 = 25, y1 = 0;
    if (row_open) {
      x1 = prev_x2() + 15;
      const int room = kFormRight - 30 - t - x1;
      if (room >= kNarrowestLabel || room >= text_width(caption)) y1 = prev_y1();
      else row_open = false;
    }
    if (!row_open) {
      x1 = 25;
      y1 = prev_y2() + 15;
    }
    const int room = kFormRight - 30 - t - x1;
    if (text_width(caption) > room)
      caption = cut_to_width(custom_category(i), room - text_width(colon)) + colon;
    labelled_box(label, caption, box, {x1, y1}, 30 + t);
    row_open = !row_open;
  }
}

// The rows both person forms begin with, the first `gap` pixels below the
// last object: name, surname and country; address, postal code (in the box
// named `postcode`) and area; and the telephone that starts the third row.
void name_and_address_rows(int gap, const char* postcode) {
  const int n = text_width(kLongName), a = text_width(kLongAddress), c = text_width(kCountry()),
            t = text_width(kTelephone);
  labelled_box("name_comm", "Όνομα :"_cp, "name", new_row(gap), n, 100);
  labelled_box("surname_comm", "Επίθετο :"_cp, "surname", beside(), n);
  labelled_box("country_comm", "Χώρα :"_cp, "country", beside(), 30 + c);
  labelled_box("address_comm", "Διεύθυνση :"_cp, "address", new_row(), a, 100);
  labelled_box(std::string(postcode) + "_comm", "ΤΚ :"_cp, postcode, beside(), 70);
  labelled_box("area_comm", "Περιοχή :"_cp, "area", beside(), 0);
  labelled_box("tel_comm", "Τηλέφωνο :"_cp, "telephone", new_row(), 30 + t);
}

// True when every object of the table lies inside the window.
bool all_inside() {
  for (int i = 1; i <= object_count(); ++i) {
    const OBJECTDATA& o = object_data(i);
    if (o.NAME.empty()) continue;
    if (o.X1 < 0 || o.Y1 < 0 || o.X2 > kRightEdge || o.Y2 > kBottomEdge) return false;
  }
  return true;
}

// The lowest bottom edge of the custom text boxes (0 without any).
int custom_rows_bottom() {
  int bottom = 0;
  for (int i = 1; i <= object_count(); ++i) {
    const OBJECTDATA& o = object_data(i);
    if (o.NAME.rfind("cust", 0) == 0) bottom = std::max(bottom, o.Y2);
  }
  return bottom;
}

// The most categories, up to the count in use, for which build(n, false)
// answers that its form fits.
template <class Build>
int fitting_categories(Build build) {
  for (int n = custom_field_count(); n > 0; --n)
    if (build(n, false)) return n;
  return 0;
}

// ---------------------------------------------------------------- Find Persons

// The texts of a form's text boxes, by NAME.
using TypedTexts = std::vector<std::pair<std::string, std::string>>;

// Builds the form with the first categories, its text boxes holding the
// typed texts; answers whether every object lies inside the window.
bool build_find_form(int categories, bool draw, const TypedTexts& typed) {
  const char* title = "Find Persons";
  if (draw) open_frame(title, 639, 479);
  else open_trial_frame(title, 639, 479);
  const int t = text_width(kTelephone);

  no("id_comment", "comment", "Κωδικός :"_cp, 25, 100, -1);
  no("id", "textbox", "", 100, prev_y1() - 3, prev_x2() + 140);
  name_and_address_rows(15, "addresscode");
  labelled_box("prof_comm", "Επάγγελμα :"_cp, "profession", beside(), 30 + t);
  labelled_box("hmgennisis_comm", "Ημ/Γέννησης :"_cp, "date_d", new_row(), 35);
  no("a1", "label", "/", prev_x2() + 5, prev_y1() + 3, 0);
  no("date_m", "textbox", "", prev_x2() + 10, prev_y1() - 3, prev_x2() + 35);
  no("a2", "label", "/", prev_x2() + 5, prev_y1() + 3, 0);
  no("date_y", "textbox", "", prev_x2() + 10, prev_y1() - 3, prev_x2() + 45);
  labelled_box("email_comm", "E-Mail :", "email", beside(), 210);
  create_custom_rows(categories);
  no("aborder", "border", "Στοιχεία αναζήτησης εγγραφής"_cp, 15, object_y1("id_comment") - 25, 632, prev_y2() + 8);
  no("search", "buttonc", "Αναζήτηση"_cp, -1, prev_y2() + 60, -1);
  no("exit", "buttonc", "Έξοδος"_cp, prev_x2() + 15, prev_y1(), -1);

  const bool fits = all_inside();
  if (!draw) return fits;
  for (const auto& [name, text] : typed)
    if (find_object(name) > 0) set_object_property(name, "VALUE", text, 0);
  draw_all_objects();
  set_textbox_auto_advance(1);
  return fits;
}

void build_find_persons(const TypedTexts& typed = {}) {
  find_form_categories = fitting_categories([](int n, bool draw) { return build_find_form(n, draw, {}); });
  build_find_form(find_form_categories, true, typed);
}

// The query of the form; categories the form does not show are not searched.
PERSONQUERY find_form_query() {
  for (int i = 1; i <= find_form_categories; ++i) custom_query[i - 1] = object_value("cust(" + int_to_text(i));
  PERSONQUERY q;
  q.code = object_value("id");
  q.name = object_value("name");
  q.surname = object_value("surname");
  q.day = object_value("date_d");
  q.month = object_value("date_m");
  q.year = object_value("date_y");
  q.area = object_value("area");
  q.telephone = object_value("telephone");
  q.profession = object_value("profession");
  for (int i = 1; i <= find_form_categories; ++i) q.custom[i - 1] = custom_query[i - 1];
  return q;
}

// ---------------------------------------------------------------- New Persons

// The code the form shows: "-" while "database.dat" cannot give one.
std::string shown_code() {
  const std::int32_t code = next_person_code();
  return code > 0 ? int_to_text(code) : std::string("-");
}

void build_new_person(const std::string& name, const std::string& surname) {
  open_frame("New Persons", 639, 479);
  no("name_comment", "comment", "Όνομα :"_cp, 220, 180, -1);
  no("name", "textbox", name, prev_x2() + 40, prev_y1() - 3, prev_x2() + 140);
  no("surname_comment", "comment", "Επίθετο :"_cp, 220, prev_y2() + 18, -1);
  no("surname", "textbox", surname, object_x1("name"), prev_y1() - 3, object_x2("name"));
  no("code_comment", "comment", "Κωδικός καταχώρησης :"_cp, 220, prev_y2() + 18, -1);
  no("code", "comment", shown_code(), prev_x2() + 5, prev_y1(), 0);
  no("create", "buttonc", "Δημιουργία"_cp, 230, prev_y2() + 30, -1);
  no("exit", "buttonc", "Έξοδος"_cp, prev_x2() + 15, prev_y1(), -1);
  no("aborder", "border", "Στοιχεία νέας καταχώρησης"_cp, 210, 160, prev_x2() + 25, prev_y2() + 5);
  draw_all_objects();
  set_textbox_auto_advance(1);
}

// ---------------------------------------------------------------- Open Person

// Builds the window with the first categories; answers whether every
// object lies inside the window and the custom rows end above the buttons.
bool build_person_form(int categories, bool draw) {
  const char* title = "Teldrum , Open Person";
  if (draw) open_frame(title, 640, 480);
  else open_trial_frame(title, 640, 480);
  const int t = text_width(kTelephone);

  no("code_comm", "label", "Κωδικός :"_cp, 25, 45, 0);
  no("code", "label", "", 100, prev_y1(), 0);
  name_and_address_rows(25, "areacode");
  labelled_box("tel2_comm", "Κινητό :"_cp, "cellphone", beside(), 30 + t);
  labelled_box("prof_comm", "Επάγγελμα :"_cp, "profession", beside(), 0);
  labelled_box("hmgennisis_comm", "Ημ/Γέννησης :"_cp, "imerominia_d", new_row(), 35);
  no("a1", "label", "/", prev_x2() + 5, prev_y1() + 3, 0);
  no("imerominia_m", "textbox", "", prev_x2() + 10, prev_y1() - 3, prev_x2() + 35);
  no("a2", "label", "/", prev_x2() + 5, prev_y1() + 3, 0);
  no("imerominia_y", "textbox", "", prev_x2() + 10, prev_y1() - 3, prev_x2() + 45);
  labelled_box("email_comm", "E-Mail :", "email", beside(), 210);
  labelled_box("other_comm", "Σχόλια :"_cp, "other", new_row(), 0);
  create_custom_rows(categories);

  // The button row at y 450 from x 260, or further left so that it ends at
  // x 634 when it would run past the window.
  const char* captions[] = {"Αποθήκευση"_cp, "Αποθηκευμένο Υλικό"_cp, "Διαγραφή"_cp, "Έξοδος"_cp};
  const char* names[] = {"save", "infos", "delete", "exit"};
  constexpr int kRowY = 450, kRowX = 260, kRowEnd = 634, kButtonGap = 5;
  int row_width = 3 * kButtonGap;
  for (const char* caption : captions) row_width += classic_button_width(caption);
  int x = std::min(kRowX, kRowEnd - row_width);
  for (int k = 0; k < 4; ++k) {
    no(names[k], "buttonc", captions[k], x, kRowY, 0);
    x = prev_x2() + kButtonGap;
  }
  const bool fits = all_inside() && custom_rows_bottom() + kButtonGap <= kRowY;
  if (!draw) return fits;
  show_person_in_window();
  draw_all_objects();
  set_textbox_auto_advance(1);
  return fits;
}


void build_open_person() {
  person_form_categories = fitting_categories(build_person_form);
  build_person_form(person_form_categories, true);
}

// Decision boxes of the Open Person window.
void tell(const char* caption, const std::string& text, const char* icon) {
  message_box(caption, text, "OK", icon, "");
}

// Save, the comment document and delete need a person file; a person whose
// file is gone is refused.
bool person_file_current() {
  if (!current_person_file().empty()) return true;
  tell_person_without_file();
  return false;
}

void save_from_window() {
  if (!person_file_current()) return;
  // The categories that the window does not show keep their values.
  PERSONDATA& record = current_person();
  std::vector<std::string> hidden;
  for (int i = person_form_categories + 1; i <= MAX_CUSTOM_FIELDS; ++i) hidden.push_back(record.CUSTOM[1][i - 1]);
  read_person_from_window();
  for (int i = person_form_categories + 1; i <= MAX_CUSTOM_FIELDS; ++i)
    record.CUSTOM[1][i - 1] = hidden[i - person_form_categories - 1];
  if (save_person(current_person_file()) != PersonSave::written)
    tell("Η αποθήκευση δεν έγινε"_cp, person_save_notice(), "!");
}

void open_comment_document() {
  if (!person_file_current()) return;
  const std::string document =
      program_folder() + "Database\\" + file_name_part(current_person_file(), "FILENAME") + ".odt";
  // Made only where nothing stands: a link under the name, even one that
  // leads nowhere, never makes the program write where it leads. A
  // document that is neither there nor made (such a link, a full disk) is
  // told, and no editor is started for it.
  if (!create_new_empty_file(document) && !file_is_file(document)) {
    tell(" ", "Δεν ήταν δυνατή η δημιουργία του εγγράφου:\n"_cp + file_actual_name(document), "!");
    return;
  }
  if (!run_and_wait(quote_command_program(document_editor_path()) + " " + quote_command_argument(document), false)) {
    // No editor came up: nothing to wait for; the user is told where the
    // document is, as the disk names it.
    tell(" ",
         "Κανένα πρόγραμμα δεν μπόρεσε να ανοίξει το έγγραφο..\nΤο έγγραφο βρίσκεται στο:\n"_cp +
             file_actual_name(document),
         "!");
    return;
  }
  tell(" ", "Πατήστε OK όταν ολοκληρώσετε την εργασία σας και θέλετε να επιστρέψετε στο πρόγραμμα.."_cp, "");
}

// Asks, and deletes on YES; true when the question was answered YES.
bool delete_after_question() {
  if (!person_file_current()) return false;
  const std::string answer = message_box("Επιβεβαίωση διαγραφής"_cp,
                                         "Είστε σίγουρος/η οτι θέλετε να διαγραφεί η καταχώρηση?"_cp, "YES/NO",
                                         "?", "");
  if (answer != "yes") return false;
  if (!delete_person(current_person_file()))
    tell("Αποτυχία διαγραφής"_cp, "Το αρχείο δεν ήταν δυνατό να διαγραφεί"_cp, "!");
  return true;
}

}  // namespace

// ---------------------------------------------------------------- the screens

void tell_person_without_file() {
  tell(" ", "Η καταχώρηση δεν έχει αρχείο στη βάση δεδομένων (ίσως έχει διαγραφεί).\nΗ ενέργεια δεν έγινε."_cp, "!");
}

void init_person_windows_unit() {
  for (std::string& text : custom_query) text.clear();
}
void final_person_windows_unit() { init_person_windows_unit(); }

int find_persons_categories_shown() { return find_form_categories; }
int open_person_categories_shown() { return person_form_categories; }
std::string find_persons_custom_query(int i) { return custom_query[std::clamp(i, 1, MAX_CUSTOM_FIELDS) - 1]; }

// The Find Persons form built again over a redraw request (a box closed,
// the window restored) with what was typed and the focus where it was.
void rebuild_find_persons() {
  const HeldInput held = hold_input();
  build_find_persons(held.values);
  put_back_focus(held);
}

// The New Persons form the same way.
void rebuild_new_person() {
  const HeldInput held = hold_input();
  build_new_person(object_value("name"), object_value("surname"));
  put_back_focus(held);
}

void find_persons_window() {
  build_find_persons();
  do {
    gui_event_turn();
    if (activated_object_name().empty()) {
      if (redraw_requested()) rebuild_find_persons();
      continue;
    }
    if (object_value("search") == "4") {
      set_button_state("search", 0);
      const PERSONQUERY query = find_form_query();
      const HeldInput held = hold_input();  // the search clears the table
      if (search_persons(0, query, custom_field_count())) return;
      message_box("No results", "No matching results for your query", "OK", "I", "");
      // The form comes back with the typed query.
      build_find_persons(held.values);
      put_back_focus(held);
      drop_redraw_request();  // raised by the box itself
    } else if (exit_requested()) {
      return;
    } else if (redraw_requested()) {
      rebuild_find_persons();
    }
  } while (!exit_requested());
}

bool new_person_window() {
  build_new_person("", "");
  do {
    gui_event_turn();
    if (activated_object_name().empty()) {
      if (redraw_requested()) rebuild_new_person();
      continue;
    }
    if (object_value("create") == "4") {
      set_button_state("create", 0);
      const HeldInput held = hold_input();
      const std::string name = object_value("name"), surname = object_value("surname");
      const std::int32_t code = next_person_code();
      if (create_person(int_to_text(code), name, surname) && commit_person_code() > 0) return true;
      message_box("Η καταχώρηση δεν δημιουργήθηκε.."_cp, "Η καταχώρηση δεν δημιουργήθηκε.."_cp, "OK", "!", "");
      // The typed texts come back; the code is read anew.
      build_new_person(name, surname);
      put_back_focus(held);
      drop_redraw_request();  // raised by the boxes themselves
    } else if (exit_requested()) {
      return false;
    } else if (redraw_requested()) {
      rebuild_new_person();
    }
  } while (!exit_requested());
  return false;
}

void open_person_window() {
  build_open_person();
  while (!exit_requested()) {
    gui_event_turn();
    if (object_value("delete") == "4") {
      set_button_state("delete", 0);
      if (delete_after_question()) break;
    } else if (object_value("infos") == "4") {
      set_button_state("infos", 0);
      open_comment_document();
    } else if (object_value("save") == "4") {
      set_button_state("save", 0);
      save_from_window();
    }
  }
  clear_exit_request();
}
