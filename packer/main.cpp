// The packer: reads "script.txt" in its current folder and writes the ZIP
// archives it asks for (see packer/script.h). Exit code 0 only when every
// instruction was carried out and the archives were written; otherwise a
// message on standard error names the line, and no partial archive is left.
// Exit code 1 when "script.txt" is no script: a line that is no
// instruction, or a name that is no regular file of at most 1 MiB (a FIFO,
// a device, a folder, a larger file), which ends the packer before it reads
// a byte more.
// Exit code 3 when something that should be packed cannot be read: then
// "missing.txt" in the packer's folder names it, and the archive of the
// pack(...) that should have held it is not written (a folder that cannot
// be read in a list after the last pack(...) gives 3 too, the archives
// before it written). A readable folder listed after the last pack(...),
// which no archive holds, gives 1, the archives before it written.
//
// The packer packs the data as it reads: a link in a packed tree is
// followed (a folder under the link's own path, once: a folder whose tree
// is in the list already is not packed again, so a loop of links ends; a
// file with what reading it gives). The archive and its part are never
// written through a link.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "host/cp1253.h"
#include "host/disk.h"
#include "host/files.h"
#include "host/program_name.h"
#include "packer/script.h"
#include "packer/zip_writer.h"
#include "platform/temporary_names.h"

namespace fs = std::filesystem;

namespace {

const char* const kScriptFile = "script.txt";
// The largest script: the program's scripts are a few hundred bytes.
const size_t kScriptBytes = size_t(1) << 20;
const int kScriptError = 1;
const int kRunError = 2;
// Something the list names cannot be read (a link that leads nowhere, a
// file or folder without read rights); kMissingFile names it.
const int kMissing = 3;
const char* const kMissingFile = "missing.txt";

// A folder by device and inode: the same folder however it was reached.
struct FolderId {
  dev_t dev;
  ino_t ino;
  bool operator<(const FolderId& o) const { return dev != o.dev ? dev < o.dev : ino < o.ino; }
};

// A symbolic link met in a packed tree. It is followed once every folder
// that the instructions name directly is known, so a folder that stands in
// the tree itself keeps its own path and a link to it is not packed twice.
struct Link {
  fs::path disk;     // the link itself
  std::string rel;   // its path below the base ("/" separators), for messages
  std::string name;  // its path in the archive
};

struct Run {
  fs::path base;
  fs::path start;  // the folder the packer was started in
  fs::path out;
  bool have_out = false;
  bool listing = false;
  bool preserve_tree = true;
  packer::ZipOptions zip;
  std::vector<packer::Entry> entries;
  std::set<std::string> names;
  std::set<FolderId> folders;  // every folder whose tree is in the list
  bool out_known = false;
  FolderId out_id{};  // the output folder, when it exists
  std::vector<Link> links;     // links met and not yet followed
  std::vector<std::string> missing;  // what should be packed and cannot be read
};

int line_error(const packer::Instruction& ins, const std::string& reason) {
  std::fprintf(stderr, "packer: %s, line %d: %s: %s\n", kScriptFile, ins.line,
               host::cp1253_to_utf8(ins.text).c_str(), reason.c_str());
  return kRunError;
}

// An absolute, normalised path (no trailing separator) for a folder value;
// relative ones are taken from the base. The base is the packer's current
// folder, so the host's lookup without regard to case starts there too.
fs::path folder_path(const fs::path& base, const std::string& value_cp1253) {
  std::string native = host::native_path(value_cp1253);
  fs::path p(native);
  if (p.is_relative()) p = base / p;
  p = p.lexically_normal();
  if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
  return p;
}

// A file that a writer is making or left behind when it was ended: the
// temporary file of an atomic write or a copy, or an archive part.
bool temporary_file(const std::string& leaf) {
  return temporary_names::atomic_write_maker(leaf) != 0 || temporary_names::archive_part_maker(leaf) != 0;
}

void note_missing(Run& run, const std::string& rel, const std::string& why) {
  std::fprintf(stderr, "packer: %s cannot be packed: %s\n", rel.c_str(), why.c_str());
  run.missing.push_back(rel);
}

void know_output_folder(Run& run) {
  struct stat st;
  run.out_known = run.have_out && ::stat(run.out.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  if (run.out_known) run.out_id = {st.st_dev, st.st_ino};
}

// The folder the archives go to is never packed, also where a link leads
// to it: an archive would hold the ones before it.
bool output_folder(const Run& run, const struct stat& st, const fs::path& disk) {
  if (!run.out_known || st.st_dev != run.out_id.dev || st.st_ino != run.out_id.ino) return false;
  std::printf("packer: %s is the folder the archives go to; not packed\n", disk.c_str());
  return true;
}

void add_file(Run& run, const fs::path& disk, const std::string& name, const std::string& leaf, bool through_link,
              std::string& error) {
  std::string stored = run.preserve_tree ? name : leaf;
  if (run.names.insert(stored).second) {
    run.entries.push_back({stored, disk.string(), false, through_link});
  } else if (!run.preserve_tree) {
    error = "two files are named " + leaf + " (PRESERVE_DIRECTORY_TREE=off keeps file names only)";
  }
}

// Adds the folder's tree in name order. Links met on the way are kept for
// follow_links; sockets, pipes, devices and temporary files are left out.
// A folder that cannot be read counts as missing. False only for an error
// of the script's own (two files of one name in a flat archive).
bool walk(Run& run, const fs::path& folder, const std::string& prefix, const std::string& rel, std::string& error) {
  std::error_code ec;
  std::vector<fs::directory_entry> items;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) items.push_back(*it);
  if (ec) {
    note_missing(run, rel, ec.message());
    return true;
  }
  std::sort(items.begin(), items.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
  for (const fs::directory_entry& item : items) {
    std::string leaf = item.path().filename().string();
    std::string name = prefix + leaf;
    std::string item_rel = rel.empty() ? leaf : rel + "/" + leaf;
    struct stat st;
    if (::lstat(item.path().c_str(), &st) != 0) {
      if (errno != ENOENT) note_missing(run, item_rel, std::strerror(errno));
      continue;  // gone since the folder was read
    }
    if (temporary_file(leaf) && !S_ISDIR(st.st_mode)) {
      std::printf("packer: %s is a temporary file; not packed\n", item.path().c_str());
      continue;
    }
    if (S_ISLNK(st.st_mode)) {
      run.links.push_back({item.path(), item_rel, name});
    } else if (S_ISDIR(st.st_mode)) {
      if (output_folder(run, st, item.path()) || !run.folders.insert({st.st_dev, st.st_ino}).second) continue;
      if (run.preserve_tree && run.names.insert(name + "/").second)
        run.entries.push_back({name + "/", item.path().string(), true, false});
      if (!walk(run, item.path(), run.preserve_tree ? name + "/" : std::string(), item_rel, error)) return false;
    } else if (S_ISREG(st.st_mode)) {
      add_file(run, item.path(), name, leaf, false, error);
      if (!error.empty()) return false;
    }
  }
  return true;
}

// Follows the links met so far, and those met in what they lead to: a
// folder is packed under the link's path unless its tree is in the list
// already (a loop, or a second way to one folder), a file with what
// reading it gives. A link that leads nowhere counts as missing.
bool follow_links(Run& run, std::string& error) {
  for (size_t i = 0; i < run.links.size(); ++i) {
    const Link link = run.links[i];
    struct stat st;
    if (::stat(link.disk.c_str(), &st) != 0) {
      note_missing(run, link.rel, std::string("a link that leads nowhere (") + std::strerror(errno) + ")");
      continue;
    }
    std::string leaf = link.disk.filename().string();
    if (S_ISDIR(st.st_mode)) {
      if (output_folder(run, st, link.disk)) continue;
      if (!run.folders.insert({st.st_dev, st.st_ino}).second) {
        std::printf("packer: %s leads to a folder packed already; not packed again\n", link.disk.c_str());
        continue;
      }
      if (run.preserve_tree && run.names.insert(link.name + "/").second)
        run.entries.push_back({link.name + "/", link.disk.string(), true, false});
      if (!walk(run, link.disk, run.preserve_tree ? link.name + "/" : std::string(), link.rel, error)) return false;
    } else if (S_ISREG(st.st_mode)) {
      add_file(run, link.disk, link.name, leaf, true, error);
      if (!error.empty()) return false;
    } else {
      std::printf("packer: %s leads to no file or folder; not packed\n", link.disk.c_str());
    }
  }
  run.links.clear();
  return true;
}

int add_folder(Run& run, const packer::Instruction& ins) {
  fs::path folder = folder_path(run.base, ins.value);
  std::string rel;
  std::string prefix;
  if (run.preserve_tree) {
    fs::path r = folder.lexically_relative(run.base);
    rel = r.generic_string();
    if (r.empty() || rel == ".." || rel.rfind("../", 0) == 0)
      return line_error(ins, "the folder " + folder.string() + " lies outside the base folder " + run.base.string());
    if (!rel.empty() && rel.back() == '/') rel.pop_back();
    if (rel == ".") rel.clear();
  } else {
    fs::path r = folder.lexically_relative(run.base);
    rel = r.empty() || r.generic_string() == "." ? std::string() : r.generic_string();
  }
  const std::string shown = rel.empty() ? folder.filename().string() : rel;
  struct stat st;
  if (::lstat(folder.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR)
      return line_error(ins, "the folder " + folder.string() + " does not exist");
    // It is there, but cannot be looked at (a folder on the way without
    // the search right): what it holds is missing.
    note_missing(run, shown, std::strerror(errno));
    return 0;
  }
  // A link at the folder is followed.
  if (::stat(folder.c_str(), &st) != 0) {
    // A link there that leads nowhere: what the folder should hold is missing.
    note_missing(run, shown, std::string("a link that leads nowhere (") + std::strerror(errno) + ")");
    return 0;
  }
  if (!S_ISDIR(st.st_mode)) return line_error(ins, folder.string() + " is not a folder");
  know_output_folder(run);
  if (run.preserve_tree && !rel.empty()) {
    // The folders on the way down from the base, so the tree unpacks whole.
    std::string partial;
    for (const auto& part : fs::path(rel)) {
      partial += part.string() + "/";
      if (run.names.insert(partial).second)
        run.entries.push_back({partial, (run.base / partial).string(), true, false});
    }
    prefix = rel + "/";
  }
  if (!run.folders.insert({st.st_dev, st.st_ino}).second) return 0;  // its tree is in the list already
  std::string error;
  if (!walk(run, folder, prefix, rel, error)) return line_error(ins, error);
  return 0;
}

// The names of what could not be packed, below the base, in code page
// 1253 with "\" separators, one a line (CR LF), into the file kMissingFile
// of the folder the packer was started in. Its own file: a link at its
// name is replaced. False when it cannot be written.
bool write_missing(const Run& run) {
  std::string text;
  for (const std::string& rel : run.missing) {
    std::string line = host::utf8_to_cp1253(rel.empty() ? std::string(".") : rel);
    for (char& c : line)
      if (c == '/') c = '\\';
    text += line + "\r\n";
  }
  std::string path = (run.start / kMissingFile).string();
  std::FILE* f = host::open_disk_file(path, "wb", true);
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) std::fprintf(stderr, "packer: cannot write %s\n", path.c_str());
  return ok;
}

// Makes the folder and each folder on the way to it that is missing, each
// its owner's alone (0700) whatever the umask: they hold the archives. A
// folder that is there keeps its mode.
void make_private_folders(const fs::path& folder) {
  fs::path made;
  for (const fs::path& part : folder) {
    made /= part;
    if (host::disk_entry_reached(made.string()) == host::DiskEntry::none) host::disk_make_folder(made.string(), true);
  }
}

int pack(Run& run, const packer::Instruction& ins) {
  if (!run.have_out) return line_error(ins, "no output folder: chdir_out must come before pack");
  std::string error;
  know_output_folder(run);
  if (!follow_links(run, error)) return line_error(ins, error);
  if (!run.missing.empty()) {
    if (!write_missing(run)) return kRunError;
    std::fprintf(stderr, "packer: %s, line %d: %zu of the things to pack cannot be read; no archive was written\n",
                 kScriptFile, ins.line, run.missing.size());
    return kMissing;
  }
  std::error_code ec;
  make_private_folders(run.out);
  if (!fs::is_directory(run.out, ec)) return line_error(ins, "cannot create the output folder " + run.out.string());
  std::string name = host::cp1253_to_utf8(ins.value);
  fs::path target = run.out / name;
  fs::path temp = run.out / temporary_names::archive_part(name, static_cast<long>(::getpid()));
  // The archive never packs itself, also where a link leads to it (the
  // output folder itself is never walked).
  fs::path real_target = fs::weakly_canonical(target, ec);
  if (ec) real_target.clear();
  fs::path real_temp = fs::weakly_canonical(temp, ec);
  if (ec) real_temp.clear();
  std::vector<packer::Entry> entries;
  for (const packer::Entry& e : run.entries) {
    if (!e.folder) {
      fs::path d = fs::path(e.disk).lexically_normal();
      if (d == target || d == temp) continue;
      if (e.through_link || d.filename() == target.filename()) {
        const fs::path real = fs::weakly_canonical(d, ec);
        if (!ec && !real.empty() && (real == real_target || real == real_temp)) continue;
      }
    }
    entries.push_back(e);
  }
  std::vector<std::string> unreadable;
  if (!packer::write_zip(temp.string(), entries, run.zip, error, &unreadable)) {
    fs::remove(temp, ec);
    return line_error(ins, error);
  }
  if (!unreadable.empty()) {
    fs::remove(temp, ec);
    for (const std::string& disk : unreadable) {
      fs::path r = fs::path(disk).lexically_relative(run.base);
      note_missing(run, r.empty() ? disk : r.generic_string(), "cannot be read");
    }
    if (!write_missing(run)) return kRunError;
    std::fprintf(stderr, "packer: %s, line %d: %zu files cannot be read; no archive was written\n", kScriptFile,
                 ins.line, unreadable.size());
    return kMissing;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    fs::remove(temp, ec);
    return line_error(ins, "cannot rename the archive to " + target.string());
  }
  // The archive counts once its name is on the disk too: a power cut after
  // a run that ended with success must not leave the date moved and no
  // archive.
  if (!host::disk_sync_folder_of(target.string()))
    return line_error(ins, "cannot put the archive's name on the disk in " + run.out.string());
  std::printf("packer: wrote %s (%zu entries)\n", target.c_str(), entries.size());
  return 0;
}

int execute(const std::vector<packer::Instruction>& script) {
  Run run;
  std::error_code ec;
  run.base = fs::current_path(ec);
  if (ec) run.base = ".";
  run.start = run.base;
  bool packed = false;
  // The adddir(...) after the last pack(...), which no archive would hold.
  const packer::Instruction* unpacked = nullptr;
  for (const packer::Instruction& ins : script) {
    int rc = 0;
    switch (ins.kind) {
      case packer::Kind::BeginList:
        run.listing = true;
        run.entries.clear();
        run.names.clear();
        run.folders.clear();
        run.links.clear();
        run.missing.clear();
        break;
      case packer::Kind::PreserveTree:
        run.preserve_tree = ins.value == "on";
        break;
      case packer::Kind::Optimize:
        run.zip.level = ins.value == "size" ? 9 : 1;
        break;
      case packer::Kind::Compress:
        run.zip.compress = ins.value == "on";
        break;
      case packer::Kind::Chdir: {
        fs::path p = folder_path(run.base, ins.value);
        if (!fs::is_directory(p, ec) || ::chdir(p.c_str()) != 0)
          return line_error(ins, "cannot enter the folder " + p.string());
        run.base = p;
        break;
      }
      case packer::Kind::ChdirOut:
        run.out = folder_path(run.base, ins.value);
        run.have_out = true;
        break;
      case packer::Kind::AddDir:
        if (!run.listing) return line_error(ins, "beginlist() must come first");
        rc = add_folder(run, ins);
        if (!unpacked) unpacked = &ins;
        break;
      case packer::Kind::Pack:
        if (!run.listing) return line_error(ins, "beginlist() must come first");
        rc = pack(run, ins);
        packed = packed || rc == 0;
        unpacked = nullptr;
        break;
    }
    if (rc != 0) return rc;
  }
  if (!packed) {
    std::fprintf(stderr, "packer: %s holds no pack(...) line; no archive was written\n", kScriptFile);
    return kRunError;
  }
  // What the lines after the last pack(...) named and could not read was
  // never packed: that is no run that carried out every instruction.
  if (!run.missing.empty()) {
    if (!write_missing(run)) return kRunError;
    std::fprintf(stderr, "packer: %s: %zu of the things listed after the last pack(...) cannot be read\n",
                 kScriptFile, run.missing.size());
    return kMissing;
  }
  // A folder listed after the last pack(...) would go into no archive: the
  // script asks for what it never packs, which is a fault of the script.
  if (unpacked) {
    std::fprintf(stderr, "packer: %s, line %d: no pack(...) follows this adddir(...); it was not packed\n",
                 kScriptFile, unpacked->line);
    return kScriptError;
  }
  return 0;
}

// Reads the script, only a regular file of at most kScriptBytes, through
// the host's one opening routine for files: a FIFO, a device, a socket or a
// folder at its name is refused at once, never waited on or read without
// end. 0 with the bytes, or the exit code after one line on standard error.
int read_script(std::string& bytes) {
  bytes.clear();
  errno = 0;
  std::FILE* f = host::open_file(kScriptFile, "rb");
  if (!f) {
    const int why = errno;
    std::error_code ec;
    if (why == ENOENT) {
      std::fprintf(stderr, "packer: there is no %s in %s\n", kScriptFile, fs::current_path(ec).c_str());
      return kRunError;
    }
    std::fprintf(stderr, "packer: %s cannot be read as a script: %s\n", kScriptFile,
                 why == ENXIO    ? "it is no regular file (a FIFO, a device or a socket)"
                 : why == EISDIR ? "it is a folder"
                                 : std::strerror(why));
    return kScriptError;
  }
  char buf[65536];
  size_t n;
  bool overlong = false;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    if (bytes.size() + n > kScriptBytes) {
      overlong = true;
      break;
    }
    bytes.append(buf, n);
  }
  const bool read_ok = overlong || !std::ferror(f);
  std::fclose(f);
  if (overlong) {
    bytes.clear();
    std::fprintf(stderr, "packer: %s cannot be read as a script: it holds more than %zu bytes\n", kScriptFile,
                 kScriptBytes);
    return kScriptError;
  }
  if (!read_ok) {
    bytes.clear();
    std::fprintf(stderr, "packer: %s cannot be read\n", kScriptFile);
    return kRunError;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  host::set_program_name("packer");
  std::string bytes;
  if (int rc = read_script(bytes)) return rc;
  std::vector<packer::Instruction> script;
  packer::ScriptError error;
  if (!packer::parse_script(bytes, script, error)) {
    std::fprintf(stderr, "packer: %s, line %d: %s: %s\n", kScriptFile, error.line,
                 host::cp1253_to_utf8(error.text).c_str(), error.reason.c_str());
    return kScriptError;
  }
  return execute(script);
}
