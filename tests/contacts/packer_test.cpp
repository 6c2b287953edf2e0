// The packer program end to end: backups made by make_backup with the real
// packer, checked with a standard ZIP tool, and scripts that it must refuse.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "backup_fixture.h"
#include "host/cp1253.h"
#include "platform/cp_text.h"

namespace backup_test {
namespace {

std::string cp(const std::string& utf8) { return host::utf8_to_cp1253(utf8); }

std::string sh_quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct Outcome {
  int exit_code = -1;
  std::string output;
};

// Runs a shell command with the output of both streams captured.
Outcome run_shell(const std::string& command, const fs::path& output_file) {
  Outcome o;
  int status = std::system((command + " >" + sh_quote(output_file.string()) + " 2>&1").c_str());
  o.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.output = read_bytes(output_file);
  return o;
}

std::vector<std::string> zip_names(const fs::path& archive, const fs::path& scratch) {
  Outcome o = run_shell("LC_ALL=C.UTF-8 unzip -Z1 " + sh_quote(archive.string()), scratch);
  EXPECT_EQ(o.exit_code, 0) << o.output;
  std::vector<std::string> names;
  std::istringstream in(o.output);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) names.push_back(line);
  std::sort(names.begin(), names.end());
  return names;
}

// The mode of each entry by its name, as zipinfo shows it ("drwxr-xr-x").
std::map<std::string, std::string> zip_modes(const fs::path& archive, const fs::path& scratch) {
  Outcome o = run_shell("LC_ALL=C.UTF-8 unzip -Z " + sh_quote(archive.string()), scratch);
  EXPECT_EQ(o.exit_code, 0) << o.output;
  std::map<std::string, std::string> modes;
  std::istringstream in(o.output);
  std::string line;
  while (std::getline(in, line)) {
    // drwxr-xr-x  2.0 unx  0 bx stor 26-Dec-16 07:34 Database/
    std::istringstream fields(line);
    std::string mode, skip, name;
    fields >> mode;
    if (mode.size() != 10 || (mode[0] != 'd' && mode[0] != '-' && mode[0] != 'l')) continue;
    for (int i = 0; i < 7; ++i) fields >> skip;
    std::getline(fields >> std::ws, name);
    modes[name] = mode;
  }
  return modes;
}

// The mode of what reading finds at the path (links followed), written as
// zipinfo writes an entry's.
std::string disk_mode(const fs::path& p) {
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) return "(" + p.string() + " cannot be looked at)";
  std::string m = S_ISDIR(st.st_mode) ? "d" : "-";
  const char* rwx = "rwxrwxrwx";
  for (int i = 0; i < 9; ++i) m += (st.st_mode & (0400 >> i)) ? rwx[i] : '-';
  return m;
}

// The paths a backup of the folder must hold: every folder (ending in "/")
// and file below it as reading finds them, links to folders followed (the
// trees here hold no loop).
std::vector<std::string> tree_names(const fs::path& base, const std::vector<std::string>& tops) {
  std::vector<std::string> names;
  for (const std::string& top : tops) {
    fs::path start = top.empty() ? base : base / top;
    if (!top.empty()) names.push_back(top + "/");
    for (auto it = fs::recursive_directory_iterator(start, fs::directory_options::follow_directory_symlink);
         it != fs::recursive_directory_iterator(); ++it) {
      std::string rel = fs::path(it->path()).lexically_relative(base).generic_string();
      names.push_back(it->is_directory() ? rel + "/" : rel);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

class PackerEndToEnd : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    ASSERT_TRUE(fs::exists(packer_binary())) << packer_binary();
    // A program folder with persons, a ledger day, Greek file names and
    // a link to a folder outside it.
    write_bytes(folder / "Database" / "map.map", "nikos_papas_1.dat\r\nmaria_k_2.dat\r\n");
    write_bytes(folder / "Database" / "nikos_papas_1.dat", std::string("NAME(Νίκος)\r\n\0end"_cp, 17));
    write_bytes(folder / "Database" / "maria_k_2.odt", "");
    write_bytes(folder / "User" / "default" / "Financial" / "7_3_2009.dat", "12,50(ψωμί)\r\n"_cp);
    write_bytes(folder / "User" / "Γιώργος" / "σημειώσεις.txt", "γεια\n");
    write_bytes(folder / "database.dat", "3\r\n");
    write_bytes(root / "Outside" / "secret.txt", "packed through the link");
    write_bytes(root / "unreached.txt", "must not be packed");
    fs::create_directory_symlink(root / "Outside", folder / "User" / "link");
    install_packer(folder);
    setenv("TELDRUM_RUN_REAL", "1", 1);
  }

  fs::path backup_folder() const { return root / "Backup"; }

  // Unpacks the archive and compares every file with the program folder's.
  void expect_same_bytes(const fs::path& archive, const std::vector<std::string>& names) {
    fs::path out = root / "unpacked";
    fs::remove_all(out);
    Outcome o = run_shell("LC_ALL=C.UTF-8 unzip -q " + sh_quote(archive.string()) + " -d " + sh_quote(out.string()),
                          root / "unzip.txt");
    ASSERT_EQ(o.exit_code, 0) << o.output;
    for (const std::string& n : names) {
      if (n.back() == '/') {
        EXPECT_TRUE(fs::is_directory(out / n)) << n;
      } else {
        EXPECT_EQ(read_bytes(out / n), read_bytes(folder / n)) << n;
      }
    }
  }

  std::vector<std::string> backup_files() const {
    std::vector<std::string> files;
    if (fs::exists(backup_folder()))
      for (auto& e : fs::directory_iterator(backup_folder())) files.push_back(e.path().filename().string());
    return files;
  }
};

TEST_F(PackerEndToEnd, FullBackupHoldsTheWholeFolder) {
  make_backup(true);
  EXPECT_TRUE(boxes().empty());
  ASSERT_EQ(backup_files(), std::vector<std::string>{"full_bu_td_7_3_2009.kvp"});
  fs::path archive = backup_folder() / "full_bu_td_7_3_2009.kvp";
  std::vector<std::string> expected = tree_names(folder, {""});
  std::vector<std::string> names = zip_names(archive, root / "list.txt");
  EXPECT_EQ(names, expected);
  EXPECT_TRUE(std::find(names.begin(), names.end(), "User/Γιώργος/σημειώσεις.txt") != names.end());
  // The link in the program folder is followed; what lies outside and no
  // link leads to is not packed.
  EXPECT_TRUE(std::find(names.begin(), names.end(), "User/link/secret.txt") != names.end());
  for (const std::string& n : names) EXPECT_EQ(n.find("unreached"), std::string::npos) << n;
  expect_same_bytes(archive, names);
  EXPECT_EQ(run_state_record().backup_day, 7);
}

TEST_F(PackerEndToEnd, PartialBackupSameDayTwiceLeavesOneArchive) {
  make_backup(false);
  ASSERT_EQ(backup_files(), std::vector<std::string>{"bu_td_7_3_2009.kvp"});
  write_bytes(folder / "Database" / "later_3.dat", "added after the first backup\r\n");
  make_backup(false);
  ASSERT_EQ(backup_files(), std::vector<std::string>{"bu_td_7_3_2009.kvp"});
  fs::path archive = backup_folder() / "bu_td_7_3_2009.kvp";
  std::vector<std::string> names = zip_names(archive, root / "list.txt");
  // No "Financial" folder in this program folder: the ledger lies under User.
  EXPECT_EQ(names, tree_names(folder, {"Database", "User"}));
  EXPECT_TRUE(std::find(names.begin(), names.end(), "Database/later_3.dat") != names.end());
  expect_same_bytes(archive, names);
}

// The archives hold every person: with the usual umask (022) they are the
// owner's alone (0600), and a backup folder that the packer makes for them
// is too (0700); a backup folder that is there keeps its mode.
TEST_F(PackerEndToEnd, TheArchivesAreTheOwnersAloneWhateverTheUmask) {
  const mode_t before = ::umask(022);
  auto mode_of = [](const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
  };
  ASSERT_FALSE(fs::exists(backup_folder()));
  make_backup(false);
  make_backup(true);
  EXPECT_EQ(mode_of(backup_folder()), 0700u);
  EXPECT_EQ(mode_of(backup_folder() / "bu_td_7_3_2009.kvp"), 0600u);
  EXPECT_EQ(mode_of(backup_folder() / "full_bu_td_7_3_2009.kvp"), 0600u);
  fs::remove_all(backup_folder());
  fs::create_directory(backup_folder());
  ::chmod(backup_folder().c_str(), 0750);
  make_backup(false);
  EXPECT_EQ(mode_of(backup_folder()), 0750u);
  EXPECT_EQ(mode_of(backup_folder() / "bu_td_7_3_2009.kvp"), 0600u);
  ::umask(before);
}

// A link in the backup folder, to a file outside or leading nowhere, at the
// archive's name or at the packer's own part name (the packer then runs
// through a script that puts the link at its pid's name first): the
// archive takes the link's place; outside nothing is written or made.
TEST_F(PackerEndToEnd, TheArchiveTakesThePlaceOfALinkAtItsName) {
  const fs::path outside = root / "Outside";
  const fs::path archive = backup_folder() / "bu_td_7_3_2009.kvp";
  struct Case {
    bool to_file;
    bool at_part;
  } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.to_file ? "a link to a file outside" : "a link that leads nowhere") +
                 (c.at_part ? " at the part name" : " at the archive name"));
    fs::remove_all(outside);
    fs::create_directories(outside);
    fs::remove_all(backup_folder());
    fs::create_directories(backup_folder());
    const fs::path target = outside / (c.to_file ? "users.kvp" : "made.kvp");
    if (c.to_file) write_bytes(target, "the user's");
    const fs::path packer = folder / "KavroPack" / "KavroPack.exe";
    if (c.at_part) {
      fs::remove(packer);
      write_bytes(packer, "#!/bin/sh\nln -s " + sh_quote(target.string()) + " " +
                              sh_quote(backup_folder().string() + "/.bu_td_7_3_2009.kvp.part") + "\"$$\" || exit 9\n" +
                              "exec " + sh_quote(packer_binary()) + "\n");
      fs::permissions(packer, fs::perms::owner_all);
    } else {
      install_packer(folder);
      fs::create_symlink(target, archive);
    }
    answers("ok");  // a box that should not come still gets an answer
    make_backup(false);
    EXPECT_TRUE(boxes().empty()) << (boxes().empty() ? "" : boxes()[0]);
    host::transcript_clear();
    EXPECT_FALSE(fs::is_symlink(archive));
    EXPECT_EQ(zip_names(archive, root / "list.txt"), tree_names(folder, {"Database", "User"}));
    if (c.to_file) {
      EXPECT_EQ(read_bytes(target), "the user's");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), c.to_file ? 1 : 0);
    EXPECT_EQ(backup_files(), std::vector<std::string>{"bu_td_7_3_2009.kvp"});
  }
}

TEST_F(PackerEndToEnd, TemporaryFilesAreNeverPacked) {
  // What writers of this or another run are making, or left when they were
  // ended: never in an archive. Files of the user with similar names are.
  const std::vector<std::string> temporary = {
      "Database/map.map.tmp4242_1", "Database/nikos_papas_1.dat.tmp~4242",
      "User/default/Financial/7_3_2009.dat.tmp4242_3", "User/.bu_td_1_1_2009.kvp.part4242",
      "database.dat.tmp4242_2"};
  for (const std::string& t : temporary) write_bytes(folder / t, "half written");
  for (const char* kept : {"Database/notes.tmp", "Database/notes.tmp_1", "User/default/a.tmp~"})
    write_bytes(folder / kept, "the user's");
  struct Case {
    bool full;
    const char* archive;
    std::vector<std::string> tops;
  } cases[] = {{false, "bu_td_7_3_2009.kvp", {"Database", "User"}}, {true, "full_bu_td_7_3_2009.kvp", {""}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    make_backup(c.full);
    EXPECT_TRUE(boxes().empty());
    std::vector<std::string> expected;
    for (const std::string& n : tree_names(folder, c.tops))
      if (std::find(temporary.begin(), temporary.end(), n) == temporary.end()) expected.push_back(n);
    const std::vector<std::string> names = zip_names(backup_folder() / c.archive, root / "list.txt");
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(std::find(names.begin(), names.end(), "Database/notes.tmp_1") != names.end());
  }
}

// ---------------------------------------------------------------- links in the program folder

class PackerLinks : public PackerEndToEnd {
 protected:
  // The packer through a small script, so that a full backup does not pack
  // the packer's whole program each time.
  void SetUp() override {
    PackerEndToEnd::SetUp();
    const fs::path packer = folder / "KavroPack" / "KavroPack.exe";
    fs::remove(packer);
    write_bytes(packer, "#!/bin/sh\nexec " + sh_quote(packer_binary()) + "\n");
    fs::permissions(packer, fs::perms::owner_all);
  }
  // The last backup lies on the 1st: one is due, and a made one moves the
  // date to the 7th.
  void last_backup_on_the_first() {
    write_bytes(folder / "boot", "0\r\n v0.40\r\n1\r\n3\r\n2009\r\n");
    read_boot_state();
    host::transcript_clear();
    answers("ok");  // a box that should not come still gets an answer
  }
  static const char* archive_of(bool full) { return full ? "full_bu_td_7_3_2009.kvp" : "bu_td_7_3_2009.kvp"; }

  // Moves what stands at rel to a folder outside and puts a link to it in
  // its place; put_back undoes it.
  fs::path link_away(const std::string& rel) {
    const fs::path away = root / "Elsewhere" / fs::path(rel).filename();
    fs::create_directories(away.parent_path());
    fs::rename(folder / rel, away);
    fs::create_symlink(away, folder / rel);
    return away;
  }
  void put_back(const std::string& rel, const fs::path& away) {
    fs::remove(folder / rel);
    if (fs::exists(away)) fs::rename(away, folder / rel);
  }
};

// A link at a data folder or a data file packs what reading finds there,
// under the link's own path: the same entries as without the link.
TEST_F(PackerLinks, LinksAtFoldersAndFilesPackWhatTheProgramReads) {
  const std::string linked[] = {"Database", "User", "User/default", "User/default/Financial",
                                "User/default/Financial/7_3_2009.dat", "Database/nikos_papas_1.dat", "database.dat"};
  for (const char* shipped : {"Database", "User", "User/default", "User/default/Financial"})
    fs::permissions(folder / shipped, fs::perms(0755));
  for (bool full : {false, true}) {
    SCOPED_TRACE(full ? "full" : "partial");
    const fs::path archive = backup_folder() / archive_of(full);
    last_backup_on_the_first();
    make_backup(full);
    ASSERT_TRUE(boxes().empty()) << boxes()[0];
    const std::vector<std::string> without_links = zip_names(archive, root / "list.txt");
    // Each entry keeps the mode of what it was packed from: the shipped
    // folders unpack as 0755, not writable by everyone.
    const std::map<std::string, std::string> modes = zip_modes(archive, root / "list.txt");
    ASSERT_EQ(modes.size(), without_links.size());
    for (const auto& [name, mode] : modes) EXPECT_EQ(mode, disk_mode(folder / name)) << name;
    for (const char* shipped : {"Database/", "User/", "User/default/", "User/default/Financial/"})
      EXPECT_EQ(modes.at(shipped), "drwxr-xr-x") << shipped;
    for (const std::string& rel : linked) {
      SCOPED_TRACE(rel);
      const fs::path away = link_away(rel);
      last_backup_on_the_first();
      make_backup(full);
      EXPECT_TRUE(boxes().empty()) << (boxes().empty() ? "" : boxes()[0]);
      EXPECT_EQ(zip_names(archive, root / "list.txt"), without_links);
      expect_same_bytes(archive, without_links);
      // A folder or file reached through a link: its own mode, not the link's.
      EXPECT_EQ(zip_modes(archive, root / "list.txt"), modes);
      EXPECT_EQ(run_state_record().backup_day, 7);
      put_back(rel, away);
    }
  }
}

// Links that lead back to a folder already packed: each folder once, and
// the backup is made. A link to the backup folder, or to the archive
// itself, packs no archive.
TEST_F(PackerLinks, LoopsOfFolderLinksPackEachFolderOnce) {
  for (bool full : {false, true}) {
    SCOPED_TRACE(full ? "full" : "partial");
    const fs::path archive = backup_folder() / archive_of(full);
    make_backup(full);
    std::vector<std::string> expected = zip_names(archive, root / "list.txt");
    for (const char* n : {"User/ring/", "User/ring/a.txt", "User/ring/next/", "User/ring/next/b.txt"})
      expected.push_back(n);
    std::sort(expected.begin(), expected.end());

    fs::create_directory_symlink(".", folder / "Database" / "again");
    fs::create_directory_symlink("..", folder / "User" / "default" / "up");
    write_bytes(root / "Ring1" / "a.txt", "a");
    write_bytes(root / "Ring2" / "b.txt", "b");
    fs::create_directory_symlink(root / "Ring2", root / "Ring1" / "next");
    fs::create_directory_symlink(root / "Ring1", root / "Ring2" / "back");
    fs::create_directory_symlink(root / "Ring1", folder / "User" / "ring");
    fs::create_directory_symlink(backup_folder(), folder / "User" / "backups");
    fs::create_symlink(archive, folder / "Database" / "old.kvp");
    last_backup_on_the_first();
    make_backup(full);
    EXPECT_TRUE(boxes().empty()) << (boxes().empty() ? "" : boxes()[0]);
    EXPECT_EQ(zip_names(archive, root / "list.txt"), expected);
    EXPECT_EQ(run_state_record().backup_day, 7);
    for (const char* l : {"Database/again", "Database/old.kvp", "User/default/up", "User/ring", "User/backups"})
      fs::remove(folder / l);
    fs::remove_all(root / "Ring1");
    fs::remove_all(root / "Ring2");
  }
}

// A link that leads nowhere stands where data should be: the backup is not
// made, no archive is written, the box names what is missing, and the date
// stays, so the next shut-down tries again.
TEST_F(PackerLinks, ALinkThatLeadsNowhereIsNamedAndTheBackupIsNotMade) {
  const std::string box_start =
      "Δεν ήταν δυνατή η δημιουργία του αντιγράφου ασφαλείας.. \nΤο KavroPack.exe δεν μπόρεσε να διαβάσει:\n";
  const std::string box_end =
      "\nΕλέγξτε ότι υπάρχουν και διαβάζονται (ένας σύνδεσμος μπορεί να οδηγεί σε φάκελο ή αρχείο που δεν "
      "υπάρχει πια)..";
  struct Case {
    std::vector<std::string> dangling;  // links to a name that does not exist
    std::vector<std::pair<std::string, std::string>> rings;  // two links that lead to each other
    bool full;
    std::string missing;  // as the box lists it, set in
  } cases[] = {
      {{"Database"}, {}, false, "    Database"},
      {{"Database"}, {}, true, "    Database"},
      {{"User"}, {}, false, "    User"},
      {{"User/default/Financial"}, {}, false, "    User\\default\\Financial"},
      {{"Database/nikos_papas_1.dat"}, {}, false, "    Database\\nikos_papas_1.dat"},
      {{"User/default/Financial/7_3_2009.dat", "User/default/Financial/8_3_2009.dat"}, {}, true,
       "    User\\default\\Financial\\7_3_2009.dat\n    User\\default\\Financial\\8_3_2009.dat"},
      {{}, {{"Database/ring1.dat", "ring2.dat"}, {"Database/ring2.dat", "ring1.dat"}}, false,
       "    Database\\ring1.dat\n    Database\\ring2.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing + (c.full ? " (full)" : ""));
    fs::remove_all(backup_folder());
    std::vector<std::pair<std::string, fs::path>> moved;
    for (const std::string& rel : c.dangling) {
      const fs::path away = root / "Aside" / fs::path(rel).filename();
      if (fs::exists(folder / rel)) {
        fs::create_directories(away.parent_path());
        fs::rename(folder / rel, away);
      }
      moved.emplace_back(rel, away);
      fs::create_symlink(root / "Nowhere" / rel, folder / rel);
    }
    for (const auto& [at, to] : c.rings) fs::create_symlink(to, folder / at);
    last_backup_on_the_first();
    answers("ok");
    make_backup(c.full);
    const auto b = boxes();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0], "box caption=\" \" text=" + host::transcript_quote(cp(box_start + c.missing + box_end)) +
                        " buttons=OK icon=! answer=ok");
    EXPECT_TRUE(backup_files().empty());
    EXPECT_EQ(run_state_record().backup_day, 1);
    for (const auto& [at, to] : c.rings) fs::remove(folder / at);
    for (const auto& [rel, away] : moved) put_back(rel, away);
  }
}

class OddFolderEndToEnd : public PackerEndToEnd {
 protected:
  std::string folder_name() const override { return "My (old), contacts"; }
};

TEST_F(OddFolderEndToEnd, FolderNameWithParenthesesAndCommas) {
  make_backup(true);
  EXPECT_TRUE(boxes().empty());
  fs::path archive = backup_folder() / "full_bu_td_7_3_2009.kvp";
  ASSERT_TRUE(fs::exists(archive));
  EXPECT_EQ(zip_names(archive, root / "list.txt"), tree_names(folder, {""}));
}

// ---------------------------------------------------------------- scripts run by hand

class PackerScript : public ProgramFolderTest {
 protected:
  Outcome run_script(const std::string& script) {
    fs::path kp = folder / "KavroPack";
    fs::create_directories(kp);
    write_bytes(kp / "script.txt", script);
    return run_shell("cd " + sh_quote(kp.string()) + " && " + sh_quote(packer_binary()), root / "packer_out.txt");
  }
  std::string head() const {
    std::string f = program_folder();
    return "beginlist()\r\nPRESERVE_DIRECTORY_TREE=on\r\noptimize(size)\r\ncompress(on)\r\nchdir(" + f +
           ")\r\nchdir_out(" + f + "../Backup)\r\n";
  }
  bool backup_folder_has_files() const {
    fs::path b = root / "Backup";
    return fs::exists(b) && !fs::is_empty(b);
  }

  // The packer's run in a forked child: its exit code, each stream apart,
  // and whether it ended within the time limit (it is killed otherwise).
  // With a user id the child takes it (and its group) before the packer
  // starts: the suite runs as root, whom no file's mode refuses.
  struct PackerRun {
    bool ended = false;
    int exit_code = -1;
    std::string out, err;
  };
  PackerRun run_packer(const fs::path& in, std::optional<uid_t> as_user = std::nullopt) {
    const std::string binary = packer_binary();
    const fs::path out_file = root / "packer_stdout.txt", err_file = root / "packer_stderr.txt";
    const pid_t child = ::fork();
    if (child == 0) {
      const int out = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::chdir(in.c_str()) != 0) ::_exit(120);
      if (as_user && (::setgroups(0, nullptr) != 0 || ::setgid(*as_user) != 0 || ::setuid(*as_user) != 0))
        ::_exit(121);
      ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
      ::_exit(122);
    }
    PackerRun r;
    if (child < 0) return r;
    // Far above what the slowest build on a loaded machine takes: the
    // limit only tells a packer that waits for good.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (done == 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
    }
    r.ended = done == child;
    r.exit_code = r.ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = read_bytes(out_file);
    r.err = read_bytes(err_file);
    return r;
  }
};

// Only a regular file of at most 1 MiB is a script: anything else at its
// name ends the packer at once, with the script-error exit code (1) and one
// line on standard error, before anything is packed. A script of 1 MiB
// exactly is still read and packs.
TEST_F(PackerScript, AScriptThatIsNoRegularFileOfAtMostOneMebibyteIsRefusedAtOnce) {
  write_bytes(folder / "Database" / "map.map", "x");
  const fs::path kp = folder / "KavroPack";
  const fs::path script = kp / "script.txt";
  const std::string good = head() + "adddir(Database)\r\npack(bu.kvp)\r\n";
  // The good script padded with blank lines to the size given.
  auto padded = [&](size_t size) { return good + std::string(size - good.size(), '\n'); };
  struct Case {
    const char* what;
    std::function<void()> put;
    bool packs;
  } cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(script.c_str(), 0644), 0); }, false},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", script); }, false},
      {"a link to /dev/urandom", [&] { fs::create_symlink("/dev/urandom", script); }, false},
      {"a sparse file of 5 GiB",
       [&] {
         write_bytes(script, good);
         fs::resize_file(script, std::uintmax_t(5) << 30);
       },
       false},
      {"a folder", [&] { fs::create_directories(script / "inner"); }, false},
      {"a good script one byte past 1 MiB", [&] { write_bytes(script, padded((size_t(1) << 20) + 1)); }, false},
      {"a good script of 1 MiB", [&] { write_bytes(script, padded(size_t(1) << 20)); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(kp);
    fs::remove_all(root / "Backup");
    fs::create_directories(kp);
    c.put();
    const PackerRun r = run_packer(kp);
    EXPECT_TRUE(r.ended) << "the packer did not end within the time limit";
    if (!r.ended) continue;
    if (c.packs) {
      EXPECT_EQ(r.exit_code, 0) << r.err;
      EXPECT_TRUE(fs::is_regular_file(root / "Backup" / "bu.kvp"));
      continue;
    }
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(!r.err.empty() && r.err.back() == '\n') << r.err;
    EXPECT_NE(r.err.find("script.txt"), std::string::npos) << r.err;
    EXPECT_FALSE(backup_folder_has_files());
    EXPECT_FALSE(fs::exists(kp / "missing.txt"));
  }
}

// What the packer cannot read, run as a user whom the modes refuse: a file
// it cannot open, a folder it cannot list, an entry it cannot look at (in a
// folder without the search right; also a folder that adddir names), a
// file behind a link that it cannot open. Each is named in "missing.txt"
// (below the base, "\" separators, CR LF), the exit code is 3, and no
// archive is written, though the rest could be packed. A folder named after
// the last pack is never packed: the archive before it stands, and the exit
// code is still 3.
TEST_F(PackerScript, WhatCannotBeReadIsNamedAndNoArchiveIsWritten) {
  const uid_t nobody = 65534;
  // Root reads whatever the modes say: the packer then runs as nobody.
  // Another user is refused by the modes themselves.
  const bool as_root = ::geteuid() == 0;
  fs::permissions(root, fs::perms(0755));
  fs::permissions(folder, fs::perms(0755));
  struct Case {
    const char* what;
    std::function<void()> put;
    std::string adddir;   // after adddir(Database)
    std::string missing;  // missing.txt
    bool after_pack = false;  // adddir comes after the pack: the archive is written, the exit still 3
  } cases[] = {
      {"a file without the read right",
       [&] {
         write_bytes(folder / "User" / "secret.txt", "s");
         fs::permissions(folder / "User" / "secret.txt", fs::perms(0200));
       },
       "User", "User\\secret.txt\r\n"},
      {"a folder without the read right",
       [&] {
         write_bytes(folder / "User" / "closed" / "a.txt", "a");
         fs::permissions(folder / "User" / "closed", fs::perms(0311));
       },
       "User", "User\\closed\r\n"},
      {"an entry in a folder without the search right",
       [&] {
         write_bytes(folder / "User" / "locked" / "note.txt", "n");
         fs::permissions(folder / "User" / "locked", fs::perms(0644));
       },
       "User", "User\\locked\\note.txt\r\n"},
      {"a folder that adddir names in a folder without the search right",
       [&] {
         write_bytes(folder / "User" / "locked" / "inner" / "note.txt", "n");
         fs::permissions(folder / "User" / "locked", fs::perms(0644));
       },
       "User\\locked\\inner", "User\\locked\\inner\r\n"},
      {"a file behind a link without the read right",
       [&] {
         write_bytes(root / "Elsewhere" / "secret.txt", "s");
         fs::permissions(root / "Elsewhere" / "secret.txt", fs::perms(0200));
         fs::create_directories(folder / "User");
         fs::create_symlink(root / "Elsewhere" / "secret.txt", folder / "User" / "secret.txt");
       },
       "User", "User\\secret.txt\r\n"},
      {"a folder without the read right named after the last pack",
       [&] {
         write_bytes(folder / "User" / "closed" / "a.txt", "a");
         fs::permissions(folder / "User" / "closed", fs::perms(0311));
       },
       "User\\closed", "User\\closed\r\n", true},
  };
  const fs::path kp = folder / "KavroPack";
  const fs::path backup = root / "Backup";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const fs::path& p : {folder / "User", root / "Elsewhere", kp, backup}) fs::remove_all(p);
    write_bytes(folder / "Database" / "map.map", "x");
    write_bytes(folder / "User" / "default" / "readable.txt", "r");
    c.put();
    // The packer's folder and the folder for the archives are the packer's
    // user's, as they would be the program's.
    const std::string adddir = "adddir(" + c.adddir + ")\r\n";
    write_bytes(kp / "script.txt", head() + "adddir(Database)\r\n" + (c.after_pack ? "pack(bu.kvp)\r\n" + adddir
                                                                                   : adddir + "pack(bu.kvp)\r\n"));
    fs::create_directories(backup);
    if (as_root) {
      for (const fs::path& p : {kp, backup}) ASSERT_EQ(::chown(p.c_str(), nobody, nobody), 0);
    }
    const PackerRun r = run_packer(kp, as_root ? std::optional<uid_t>(nobody) : std::nullopt);
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.exit_code, 3) << r.out << r.err;
    EXPECT_EQ(read_bytes(kp / "missing.txt"), c.missing) << r.err;
    EXPECT_EQ(backup_folder_has_files(), c.after_pack);
  }
}

// A folder that is not there, also where its path runs through a file, is
// an error of the script (exit code 2, its line): nothing is missing from a
// folder that exists, so no "missing.txt", and nothing is written.
TEST_F(PackerScript, AMissingFolderIsReportedAndNothingWritten) {
  write_bytes(folder / "Database" / "map.map", "x");
  struct Case {
    const char* folder;
    const char* named;  // in the line on standard error
  } cases[] = {{"Nowhere", "Nowhere"}, {"Database\\map.map\\inner", "map.map/inner"}};
  for (const auto& [nowhere, named] : cases) {
    SCOPED_TRACE(nowhere);
    fs::remove(folder / "KavroPack" / "missing.txt");
    Outcome o = run_script(head() + "adddir(Database)\r\nadddir(" + nowhere + ")\r\npack(bu.kvp)\r\n");
    EXPECT_EQ(o.exit_code, 2) << o.output;
    EXPECT_NE(o.output.find("line 8"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("does not exist"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find(named), std::string::npos) << o.output;
    EXPECT_FALSE(fs::exists(folder / "KavroPack" / "missing.txt"));
    EXPECT_FALSE(backup_folder_has_files());
  }
}

TEST_F(PackerScript, BadScriptsAreRefusedWithTheirLine) {
  write_bytes(folder / "Database" / "map.map", "x");
  struct Case {
    std::string body;  // after the six head lines
    int line;
  } cases[] = {
      {"addfolder(Database)\r\npack(a.kvp)\r\n", 7},     // unknown instruction
      {"adddir(Database\r\npack(a.kvp)\r\n", 7},         // no closing parenthesis
      {"adddirDatabase)\r\npack(a.kvp)\r\n", 7},         // no opening parenthesis
      {"adddir(Data\r\nbase)\r\npack(a.kvp)\r\n", 7},    // a line break inside the name
      {"adddir(Database) extra\r\npack(a.kvp)\r\n", 7},  // text after the value
      {"adddir(Database)\r\npack()\r\n", 8},             // no archive name
      {"adddir(Database)\r\npack(../a.kvp)\r\n", 8},     // a path for a name
      {"adddir(Database)\r\nCOMPRESS_ALL=yes\r\npack(a.kvp)\r\n", 8},  // unknown setting
      {"adddir(Database)\r\ncompress(maybe)\r\npack(a.kvp)\r\n", 8},
      {"adddir(Database)\r\nbeginlist\r\npack(a.kvp)\r\n", 8},
  };
  for (const Case& c : cases) {
    Outcome o = run_script(head() + c.body);
    EXPECT_NE(o.exit_code, 0) << c.body;
    EXPECT_NE(o.output.find("line " + std::to_string(c.line)), std::string::npos) << c.body << o.output;
    EXPECT_FALSE(backup_folder_has_files()) << c.body;
  }
  Outcome none = run_script(head() + "adddir(Database)\r\n");
  EXPECT_NE(none.exit_code, 0);
  EXPECT_NE(none.output.find("pack"), std::string::npos) << none.output;
  // A readable folder listed after the last pack(...) goes into no archive:
  // a script error naming its line; the archive before it is written.
  write_bytes(folder / "User" / "b.dat", "B");
  Outcome after = run_script(head() + "adddir(Database)\r\npack(a.kvp)\r\nadddir(User)\r\n");
  EXPECT_EQ(after.exit_code, 1) << after.output;
  EXPECT_NE(after.output.find("line 9"), std::string::npos) << after.output;
  EXPECT_TRUE(fs::exists(root / "Backup" / "a.kvp")) << after.output;
  fs::remove_all(root / "Backup");
  Outcome early = run_script("adddir(" + program_folder() + "Database)\r\npack(a.kvp)\r\n");
  EXPECT_NE(early.exit_code, 0);
  EXPECT_NE(early.output.find("beginlist"), std::string::npos) << early.output;
  EXPECT_FALSE(backup_folder_has_files());
}

TEST_F(PackerScript, NoScriptIsAnError) {
  fs::create_directories(folder / "Empty");
  Outcome o = run_shell("cd " + sh_quote((folder / "Empty").string()) + " && " + sh_quote(packer_binary()),
                        root / "packer_out.txt");
  EXPECT_NE(o.exit_code, 0);
  EXPECT_NE(o.output.find("script.txt"), std::string::npos) << o.output;
}

TEST_F(PackerScript, StoredFlatAndUncompressedWhenAsked) {
  write_bytes(folder / "Database" / "a.dat", "A");
  write_bytes(folder / "User" / "b.dat", "B");
  std::string f = program_folder();
  Outcome o = run_script("beginlist()\r\nPRESERVE_DIRECTORY_TREE=off\r\noptimize(speed)\r\ncompress(off)\r\nchdir(" + f +
                         ")\r\nchdir_out(Out\\Deeper)\r\nadddir(Database)\r\nadddir(User)\r\npack(flat.kvp)\r\n");
  ASSERT_EQ(o.exit_code, 0) << o.output;
  fs::path archive = folder / "Out" / "Deeper" / "flat.kvp";  // relative to the base, made when missing
  EXPECT_EQ(zip_names(archive, root / "list.txt"), (std::vector<std::string>{"a.dat", "b.dat"}));
  Outcome v = run_shell("unzip -v " + sh_quote(archive.string()), root / "v.txt");
  EXPECT_NE(v.output.find("Stored"), std::string::npos) << v.output;
}

}  // namespace
}  // namespace backup_test
