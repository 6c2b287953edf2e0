// The packer: reads "script.txt" in its current folder and writes the ZIP
// archives it asks for (see packer/script.h). Exit code 0 only when every
// instruction was carried out and the archives were written; otherwise a
// message on standard error names the line, and no partial archive is left.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "host/cp1253.h"
#include "host/files.h"
#include "packer/script.h"
#include "packer/zip_writer.h"
#include "platform/temporary_names.h"

namespace fs = std::filesystem;

namespace {

const char* const kScriptFile = "script.txt";
const int kScriptError = 1;
const int kRunError = 2;

struct Run {
  fs::path base;
  fs::path out;
  bool have_out = false;
  bool listing = false;
  bool preserve_tree = true;
  packer::ZipOptions zip;
  std::vector<packer::Entry> entries;
  std::set<std::string> names;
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

bool lstat_is(const fs::path& p, bool& is_folder, bool& is_link) {
  struct stat st;
  if (::lstat(p.c_str(), &st) != 0) return false;
  is_folder = S_ISDIR(st.st_mode);
  is_link = S_ISLNK(st.st_mode);
  return true;
}

// A file that a writer is making or left behind when it was ended: the
// temporary file of an atomic write or a copy, or an archive part.
bool temporary_file(const std::string& leaf) {
  return temporary_names::atomic_write_maker(leaf) != 0 || temporary_names::archive_part_maker(leaf) != 0;
}

// Adds the folder's tree in name order; symbolic links are not followed
// (and not packed), nor are sockets, pipes, devices and temporary files.
bool walk(Run& run, const fs::path& folder, const std::string& prefix, std::string& error) {
  std::error_code ec;
  std::vector<fs::directory_entry> items;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) items.push_back(*it);
  if (ec) {
    error = "cannot read the folder " + folder.string() + ": " + ec.message();
    return false;
  }
  std::sort(items.begin(), items.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
  for (const fs::directory_entry& item : items) {
    fs::file_status s = item.symlink_status(ec);
    if (ec) {
      error = "cannot read " + item.path().string() + ": " + ec.message();
      return false;
    }
    std::string leaf = item.path().filename().string();
    std::string name = prefix + leaf;
    if (fs::is_symlink(s)) {
      std::printf("packer: %s is a symbolic link; not packed\n", item.path().c_str());
      continue;
    }
    if (fs::is_directory(s)) {
      if (run.preserve_tree && run.names.insert(name + "/").second)
        run.entries.push_back({name + "/", item.path().string(), true});
      if (!walk(run, item.path(), run.preserve_tree ? name + "/" : std::string(), error)) return false;
    } else if (fs::is_regular_file(s)) {
      if (temporary_file(leaf)) {
        std::printf("packer: %s is a temporary file; not packed\n", item.path().c_str());
        continue;
      }
      std::string stored = run.preserve_tree ? name : leaf;
      if (run.names.insert(stored).second) {
        run.entries.push_back({stored, item.path().string(), false});
      } else if (!run.preserve_tree) {
        error = "two files are named " + leaf + " (PRESERVE_DIRECTORY_TREE=off keeps file names only)";
        return false;
      }
    }
  }
  return true;
}

int add_folder(Run& run, const packer::Instruction& ins) {
  fs::path folder = folder_path(run.base, ins.value);
  bool is_folder = false, is_link = false;
  if (!lstat_is(folder, is_folder, is_link)) return line_error(ins, "the folder " + folder.string() + " does not exist");
  if (is_link) return line_error(ins, folder.string() + " is a symbolic link; it is not followed");
  if (!is_folder) return line_error(ins, folder.string() + " is not a folder");
  std::string prefix;
  if (run.preserve_tree) {
    fs::path rel = folder.lexically_relative(run.base);
    std::string r = rel.generic_string();
    if (rel.empty() || r == ".." || r.rfind("../", 0) == 0)
      return line_error(ins, "the folder " + folder.string() + " lies outside the base folder " + run.base.string());
    if (r != ".") {
      if (!r.empty() && r.back() == '/') r.pop_back();
      // The folders on the way down from the base, so the tree unpacks whole.
      std::string partial;
      for (const auto& part : fs::path(r)) {
        partial += part.string() + "/";
        if (run.names.insert(partial).second) run.entries.push_back({partial, (run.base / partial).string(), true});
      }
      prefix = r + "/";
    }
  }
  std::string error;
  if (!walk(run, folder, prefix, error)) return line_error(ins, error);
  return 0;
}

int pack(Run& run, const packer::Instruction& ins) {
  if (!run.have_out) return line_error(ins, "no output folder: chdir_out must come before pack");
  std::error_code ec;
  fs::create_directories(run.out, ec);
  if (!fs::is_directory(run.out, ec)) return line_error(ins, "cannot create the output folder " + run.out.string());
  std::string name = host::cp1253_to_utf8(ins.value);
  fs::path target = run.out / name;
  fs::path temp = run.out / temporary_names::archive_part(name, static_cast<long>(::getpid()));
  // The archive never packs itself.
  std::vector<packer::Entry> entries;
  for (const packer::Entry& e : run.entries) {
    fs::path d = fs::path(e.disk).lexically_normal();
    if (!e.folder && (d == target || d == temp)) continue;
    entries.push_back(e);
  }
  std::string error;
  if (!packer::write_zip(temp.string(), entries, run.zip, error)) {
    fs::remove(temp, ec);
    return line_error(ins, error);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    fs::remove(temp, ec);
    return line_error(ins, "cannot rename the archive to " + target.string());
  }
  std::printf("packer: wrote %s (%zu entries)\n", target.c_str(), entries.size());
  return 0;
}

int execute(const std::vector<packer::Instruction>& script) {
  Run run;
  std::error_code ec;
  run.base = fs::current_path(ec);
  if (ec) run.base = ".";
  bool packed = false;
  for (const packer::Instruction& ins : script) {
    int rc = 0;
    switch (ins.kind) {
      case packer::Kind::BeginList:
        run.listing = true;
        run.entries.clear();
        run.names.clear();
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
        break;
      case packer::Kind::Pack:
        if (!run.listing) return line_error(ins, "beginlist() must come first");
        rc = pack(run, ins);
        packed = packed || rc == 0;
        break;
    }
    if (rc != 0) return rc;
  }
  if (!packed) {
    std::fprintf(stderr, "packer: %s holds no pack(...) line; no archive was written\n", kScriptFile);
    return kRunError;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::FILE* f = std::fopen(kScriptFile, "rb");
  if (!f) {
    std::error_code ec;
    std::fprintf(stderr, "packer: there is no %s in %s\n", kScriptFile, fs::current_path(ec).c_str());
    return kRunError;
  }
  std::string bytes;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  bool read_ok = !std::ferror(f);
  std::fclose(f);
  if (!read_ok) {
    std::fprintf(stderr, "packer: %s cannot be read\n", kScriptFile);
    return kRunError;
  }
  std::vector<packer::Instruction> script;
  packer::ScriptError error;
  if (!packer::parse_script(bytes, script, error)) {
    std::fprintf(stderr, "packer: %s, line %d: %s: %s\n", kScriptFile, error.line,
                 host::cp1253_to_utf8(error.text).c_str(), error.reason.c_str());
    return kScriptError;
  }
  return execute(script);
}
