// The run state and the backups.
//
// The file "boot" in the program folder remembers whether the last run
// ended normally, the version that wrote it and the date of the last
// successful backup (five CR LF lines: state, version, day, month, year).
// Backups are made by the packer, driven through the instruction file
// "script.txt" written into the packer's folder.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct RunStateRecord {
  std::string version;
  std::int32_t state = 0;
  std::int32_t backup_day = 0;
  std::int32_t backup_month = 0;
  std::int32_t backup_year = 0;
};

void set_program_version(std::string_view version);
void add_backup_folder(std::string_view folder);
// Reads "boot" into the record. A missing file leaves the record as it is;
// a damaged one (a number line that is no number, fewer than five lines, a
// line past 64 KiB) counts as a first run: the record becomes empty, all
// zero. Lines end in CR LF, LF or CR.
void read_boot_state();
// Reads "boot" into the record: true when the last run did not end
// normally, that is, when "boot" says so (a missing or damaged file is a
// first run) or clear_leftovers_at_start found a leftover of "boot" itself.
bool last_run_ended_abnormally();
// At start-up, before anything is written. The leftovers beside the program
// folder's own files go at every start (the folder holds a few names). One
// of "boot" itself means that the last run was ended while it wrote "boot"
// at its start: "boot" still says the run before ended normally, but the
// last run did not. After a run that did not end normally the leftovers of
// every other folder that the writers write in go too. Answers whether the
// last run ended abnormally; startup_state_check then tells it.
// Each name of "Database" that the sweep lists goes to `seen_in_database`
// when it is given.
bool clear_leftovers_at_start(const std::function<void(std::string_view leaf)>& seen_in_database = nullptr);
// Tells of an abnormal end of the last run, asks for a backup after a
// version change, and writes "boot" as this run's (state 1).
void startup_state_check();
// At the end: tells a run state that this run did not write, makes the
// backup that is due and writes "boot" as ended normally. Called again
// while it is under way (the end steps started anew by a display that went
// away) it goes on from where it stood: no step is done twice, and the step
// whose box was open when the display went counts as done (its box
// answered as a close answers it).
void shutdown_state_write();
void make_backup(bool full);

// A backup is due when the last one lies more than backup_interval_days
// days back in the same month, or the month or the year is later.
bool backup_due(const RunStateRecord& last, int today_day, int today_month, int today_year);
// The instruction lines of script.txt (CR LF line ends) for the program
// folder and the archive date. The partial form packs the folders of the
// list that exist in the program folder, and "User" beside them. Empty
// when the folder holds a byte below 32, which would cut its line.
std::string backup_script(bool full, std::string_view folder, int day, int month, int year);
// "boot" with the state and the record's backup date; false when it could
// not be written (the old file then stays as it was).
bool write_boot_state(int state);

// At start-up: removes from the backup folder the parts of this program's
// archives that packers ended mid-way left there. Answers how many.
int remove_packer_leftovers();

const RunStateRecord& run_state_record();
int backup_folder_count();
// The source folder, output folder and archive name of the last backup
// that wrote an instruction file.
std::string backup_source_folder();
std::string backup_output_folder();
std::string backup_archive_name();
// Back to the state at start (tests).
void run_state_reset();
