// The packer's archive is on the disk when the packer ends with success:
// its bytes synced before its rename puts it in place, and the folder that
// holds it synced after the rename, so a power cut after the run can leave
// neither an empty archive at the name nor no archive at all. The packer is
// run as a child with a recorder of its renames and syncs put before the C
// library.
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "backup_fixture.h"

namespace backup_test {
namespace {

struct Event {
  std::string what, path, to;
};

class PackerOnTheDisk : public ProgramFolderTest {
 protected:
  // Runs the packer of this build in KavroPack on the script, with every
  // rename and sync it makes written to a record; its exit code (-1 when it
  // did not exit by itself).
  int run_recorded(const std::string& script) {
    const fs::path kp = folder / "KavroPack";
    write_bytes(kp / "script.txt", script);
    record = root / "syncs.txt";
    fs::remove(record);
    const std::string binary = packer_binary();
    const pid_t child = ::fork();
    if (child == 0) {
      if (::chdir(kp.c_str()) != 0) ::_exit(120);
      ::setenv("LD_PRELOAD", TELDRUM_SYNC_RECORD, 1);
      ::setenv("SYNC_RECORD", record.c_str(), 1);
      // Under the sanitizers their runtime is no longer the first library.
      ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
      ::alarm(120);  // only so that a packer that hangs ends the test
      ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
      ::_exit(121);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The recorded events, each path as the system names it (links and ".."
  // resolved, as the record names a synced file).
  std::vector<Event> events() const {
    std::vector<Event> out;
    std::istringstream in(read_bytes(record));
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      Event e;
      words >> e.what >> e.path >> e.to;
      e.path = resolved(e.path);
      if (!e.to.empty()) e.to = resolved(e.to);
      out.push_back(e);
    }
    return out;
  }

  static std::string resolved(const fs::path& p) {
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(p.parent_path(), ec);
    return ec ? p.string() : (folder / p.filename()).string();
  }

  std::string script() const {
    const std::string f = program_folder();
    return "beginlist()\r\nPRESERVE_DIRECTORY_TREE=on\r\noptimize(size)\r\ncompress(on)\r\nchdir(" + f +
           ")\r\nchdir_out(" + f + "../Backup)\r\nadddir(Database)\r\npack(bu_td_7_3_2009.kvp)\r\n";
  }

  fs::path record;
};

TEST_F(PackerOnTheDisk, TheArchiveIsSyncedBeforeItsRenameAndItsFolderAfter) {
  write_bytes(folder / "Database" / "map.map", "nikos_papas_1.dat\r\n");
  write_bytes(folder / "Database" / "nikos_papas_1.dat", "NAME(Nikos)\r\n");
  ASSERT_EQ(run_recorded(script()), 0) << read_bytes(record);
  const fs::path backup = fs::canonical(root) / "Backup";
  const std::string archive = (backup / "bu_td_7_3_2009.kvp").string();
  ASSERT_TRUE(fs::exists(archive));
  const std::vector<Event> ev = events();
  std::string all;
  for (const Event& e : ev) all += e.what + " " + e.path + " " + e.to + "\n";

  // The one rename puts the archive in place.
  int renamed = -1;
  for (size_t i = 0; i < ev.size(); ++i)
    if (ev[i].what == "rename" && ev[i].to == archive) {
      EXPECT_EQ(renamed, -1) << all;
      renamed = static_cast<int>(i);
    }
  ASSERT_GE(renamed, 0) << "no rename put the archive in place:\n" << all;
  const std::string part = ev[renamed].path;
  EXPECT_NE(part, archive);
  EXPECT_EQ(fs::path(part).parent_path(), backup) << all;

  // Its bytes reached the disk under the temporary name before the rename.
  bool bytes_synced = false;
  for (int i = 0; i < renamed; ++i) bytes_synced = bytes_synced || (ev[i].what == "fsync" && ev[i].path == part);
  EXPECT_TRUE(bytes_synced) << "the archive was renamed into place unsynced:\n" << all;

  // The folder that holds it was synced after the rename, the packer's last
  // step before it ended.
  bool folder_synced = false;
  for (size_t i = renamed + 1; i < ev.size(); ++i)
    folder_synced = folder_synced || (ev[i].what == "fsync" && ev[i].path == backup.string());
  EXPECT_TRUE(folder_synced) << "the Backup folder was not synced after the rename:\n" << all;
}

}  // namespace
}  // namespace backup_test
