#include "contacts/person_search.h"

#include <algorithm>
#include <string>
#include <vector>

#include "contacts/fields.h"
#include "contacts/person_index.h"
#include "contacts/person_screens.h"
#include "contacts/persons.h"
#include "contacts/program_folder.h"
#include "contacts/screens.h"
#include "gui/objects.h"
#include "gui/painters.h"
#include "gui/event_turn.h"
#include "gui/frame.h"
#include "platform/cp_text.h"
#include "platform/files.h"
#include "platform/kavrounit.h"

namespace {

const char* const kIndexFile = "Database\\map.map";

// The result window's frame, from (0, 0) to these.
constexpr int kFrameRight = 640;
constexpr int kFrameBottom = 480;

// The window's inside: every object of a page ends at or before these. The
// right edge is the inside of the frame's right band.
int right_edge() { return kFrameRight - std::max(0, int(window_piece_sizes().middleright_w)); }
constexpr int kBottomEdge = 479;

// The page layout.
constexpr int kPageX = 15;
constexpr int kPageY = 50;
constexpr int kMarkStart = 110;
constexpr int kGap = 10;
constexpr int kColumnBottom = 460;  // a button ending below it closes its column
constexpr int kFullMark = 500;      // with the mark past this ...
constexpr int kFullDepth = 270;     // ... a hit ending below this ends the page

// A classic button is its caption's width + 20 wide (44 at least) and 23
// high; the page plans its buttons by these sizes before it makes them.
constexpr int kButtonHeight = 23;
constexpr int kButtonPadding = 20;
constexpr int kButtonMinWidth = 44;
// The widest caption a hit gets: its button then fits the page's first
// column.
int widest_caption() { return right_edge() - kPageX - kButtonPadding; }

struct State {
  bool silent = false;
  PERSONQUERY query;  // the last call's query, used again by "next("
  int custom_count = 0;
  // The page built last: its start line, the line count its "next("
  // carries (-1 without one) and its hits' person files, [n - 1] for hit n.
  int page_start = 0;
  int page_next = -1;
  std::vector<std::string> page_files;
};
State& st() {
  static State s;
  return s;
}

int button_width(const std::string& caption) { return std::max(kButtonMinWidth, text_width(caption) + kButtonPadding); }

// The caption cut, with "..", to the width in pixels.
std::string cut_to_width(const std::string& text, int width) {
  if (text_width(text) <= width) return text;
  std::string out = text;
  while (!out.empty() && text_width(out + "..") > width) out.pop_back();
  return out + "..";
}

void create_button(const std::string& name, const std::string& caption, int x, int y) {
  create_object(name, "buttonc", caption, "no", "", "", x, y, 0, 0);
}

const char* next_caption() { return "Επόμενο ->"_cp; }
const char* exit_caption() { return "Έξοδος"_cp; }

// "next(" k and "exit" one below the other from (x, y).
void create_paging_buttons(int lines_read, int x, int y) {
  st().page_next = lines_read;
  create_button("next(" + int_to_text(lines_read), next_caption(), x, y);
  create_button("exit", exit_caption(), x, object_y2(last_created_object_name()) + kGap);
}
int paging_height() { return kButtonHeight + kGap + kButtonHeight; }

// Where the walk stands on the page.
struct Page {
  int x = kPageX, y = kPageY, mark = kMarkStart;
  int hits = 0;
  bool full = false;
};

// The walk over the index from line start + 1; adds the hits' buttons.
void walk_index(FileHandle index, int start, Page& page) {
  State& s = st();
  const PERSONQUERY& query = s.query;
  std::string line;
  int read = 0;
  while (read < start && file_read_line(index, line)) ++read;
  while (file_read_line(index, line)) {
    ++read;
    // A line whose person file cannot be read (an empty line, a file that
    // is gone) is skipped: the reader leaves no person file current then.
    load_person(line);
    if (current_person_file().empty() || !person_matches(query)) continue;

    // The command names the hit by its place only: the file name stays in
    // the page's table, so no character of it can cut the command.
    const std::string shown = person_field(2) + " " + person_field(3);
    const std::string name = "selection(" + int_to_text(page.hits + 1) + ",," + shown;
    if (s.silent) {
      // No page limit; the table's capacity is the only one.
      if (object_count() >= OBJECT_SLOTS) break;
      ++page.hits;
      s.page_files.push_back(line);
      create_button(name, shown, page.x, page.y);
      continue;
    }

    const std::string caption = cut_to_width(shown, widest_caption());
    const int x2 = page.x + button_width(caption);
    const int y2 = page.y + kButtonHeight;
    const int mark = std::max(page.mark, x2);
    const bool ends_page = mark + kGap > kFullMark && y2 > kFullDepth;
    const bool fits = x2 <= right_edge() && (!ends_page || y2 + kGap + paging_height() <= kBottomEdge);
    if (!fits) {
      // This hit starts the next page. Its place takes the paging buttons,
      // or the top of a new column when they would not fit there.
      page.full = true;
      if (page.y + paging_height() <= kBottomEdge)
        create_paging_buttons(read - 1, page.x, page.y);
      else
        create_paging_buttons(read - 1, page.mark + kGap, kPageY);
      break;
    }

    ++page.hits;
    s.page_files.push_back(line);
    create_button(name, caption, page.x, page.y);
    page.mark = std::max(page.mark, object_x2(last_created_object_name()));
    const int bottom = object_y2(last_created_object_name());
    if (ends_page) {
      page.full = true;
      create_paging_buttons(read, page.x, bottom + kGap);
      break;
    }
    if (bottom > kColumnBottom) {
      page.y = kPageY;
      page.x = page.mark + kGap;
      page.mark = page.x;
    } else {
      page.y = bottom + kGap;
    }
  }
}

// Walks the index for one page from the start line and adds its buttons,
// "exit" included when the page is the last one. Answers the hit count;
// false without a readable index.
int build_page(FileHandle index, int start) {
  State& s = st();
  Page page;
  s.page_start = start;
  s.page_next = -1;
  s.page_files.clear();
  walk_index(index, start, page);
  if (page.hits > 0 && !s.silent && !page.full) {
    if (page.y + kButtonHeight > kBottomEdge) {
      page.y = kPageY;
      page.x = page.mark + kGap;
      page.mark = page.x;
    }
    create_button("exit", exit_caption(), page.x, page.y);
  }
  return page.hits;
}

// The page a result list shows, and the index lines that deletes made from
// it have taken out above its start and above its "next(" count.
struct ShownPage {
  int start = 0;
  int next = -1;
  std::vector<std::string> files;
  int removed_before_start = 0;
  int removed_before_next = 0;
};
ShownPage page_built_last() {
  const State& s = st();
  return {s.page_start, s.page_next, s.page_files, 0, 0};
}

// How many of the index lines above the page's start, and above its
// "next(" count, name the file as a delete takes them out
// (index_line_names).
struct LinesNaming {
  int before_start = 0;
  int before_next = 0;
};
LinesNaming lines_naming(const std::string& file, const ShownPage& page) {
  LinesNaming out;
  const int start = page.start - page.removed_before_start;
  const int next = page.next < 0 ? -1 : page.next - page.removed_before_next;
  const int last = std::max(start, next);
  if (file.empty() || last <= 0) return out;
  FileHandle index = file_open_read(kIndexFile, INDEX_BOUNDS);
  if (!index) return out;
  std::string line;
  for (int read = 1; read <= last && file_read_line(index, line); ++read) {
    if (!index_line_names(line, file)) continue;
    if (read <= start) ++out.before_start;
    if (read <= next) ++out.before_next;
  }
  file_close(index);
  return out;
}

// The person file of hit n of a page's table, '' when it has no hit n.
std::string file_at(const std::vector<std::string>& files, int place) {
  return place >= 1 && place <= static_cast<int>(files.size()) ? files[place - 1] : std::string();
}

// True when a line of the index is spelled exactly as the file (a delete
// of the file takes every such line out, and leaves a line of a person
// whose file name differs only in case), or when the index cannot be read
// (nothing is known to be gone then).
bool index_lists(const std::string& file) {
  FileHandle index = file_open_read(kIndexFile, INDEX_BOUNDS);
  if (!index) return true;
  std::string line;
  bool found = false;
  while (!found && file_read_line(index, line)) found = line == file;
  file_close(index);
  return found;
}

// Opens the person of a hit of the page, loaded as current, in the Open
// Person window and puts the page back afterwards; a delete there is
// counted in the page.
void open_hit(const std::string& file, ShownPage& page) {
  const LinesNaming naming = lines_naming(file, page);
  // The page is kept while the person is open. A page that could not
  // be kept is made anew afterwards (and the failure, told once, is
  // remembered until the file is deleted).
  const bool kept = save_flash_file(QUERY_INTERACTION_FILE);
  open_person_window();
  // A delete takes every line naming the file out of the index.
  if ((naming.before_start > 0 || naming.before_next > 0) && !index_lists(file)) {
    page.removed_before_start += naming.before_start;
    page.removed_before_next += naming.before_next;
  }
  open_search_results_window();
  if (!read_flash_file(QUERY_INTERACTION_FILE)) {
    // The kept page could not be read back: the page is made anew
    // from the index as it is now.
    FileHandle index = file_open_read(kIndexFile, INDEX_BOUNDS);
    if (index) {
      build_page(index, page.start - page.removed_before_start);
      file_close(index);
      page = page_built_last();
    }
  }
  draw_all_objects();
  if (kept) delete_flash_file(QUERY_INTERACTION_FILE);
}

}  // namespace

void set_search_silent(bool on) { st().silent = on; }
bool search_silent() { return st().silent; }

void init_person_search() { st() = State{}; }

void open_search_results_window() {
  set_comment_colour(make_colour(0, 0, 0), "comment");
  draw_screen_frame("Teldrum , Find Person", 0, 0, kFrameRight, kFrameBottom);
}

bool search_persons(int start, const PERSONQUERY& query, int custom_count) {
  State& s = st();
  // Kept for "next(": the texts, and custom texts 1..count category for
  // category; the others take no part.
  s.query = query;
  s.custom_count = std::clamp(custom_count, 0, MAX_CUSTOM_FIELDS);
  for (int j = s.custom_count; j < MAX_CUSTOM_FIELDS; ++j) s.query.custom[j].clear();

  FileHandle index = file_open_read(kIndexFile, INDEX_BOUNDS);
  if (!index) return false;
  const std::string previous = current_person_file();
  if (!s.silent) open_search_results_window();
  const bool found = build_page(index, start) > 0;
  file_close(index);

  if (found && !s.silent) {
    draw_all_objects();
    search_results_loop();
  }
  load_person(previous);
  return found;
}

std::string search_hit_file(int place) { return file_at(st().page_files, place); }

void search_results_loop() {
  ShownPage page = page_built_last();
  while (!exit_requested()) {
    gui_event_turn();
    const std::string command = activated_object_name();
    if (!command.empty()) {
      split_fields(command);
      const std::string word = field_text(1);
      if (same_text(word, "next")) {
        // The next page starts after the last hit shown, also when a delete
        // has taken lines out of the index above it.
        const int lines_read = field_value(2) - page.removed_before_next;
        const PERSONQUERY query = st().query;
        open_search_results_window();
        search_persons(lines_read, query, st().custom_count);
        draw_all_objects();
      } else if (same_text(word, "selection")) {
        const std::string file = file_at(page.files, field_value(2));
        load_person(file);
        if (current_person_file().empty()) {
          // The hit's person file is gone (deleted from its window, or by
          // another program while the page showed): no form opens, the box
          // tells it and the page stays, the hit back at rest.
          tell_person_without_file();
          set_button_state(command, 0);
          draw_object_by_name(command);
        } else {
          open_hit(file, page);
        }
      }
    }
    clear_activated_object();
  }
}
