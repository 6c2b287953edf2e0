#include "packer/zip_writer.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/files.h"

namespace packer {
namespace {

// Frees the archive, then closes the file it wrote to.
struct ArchiveCloser {
  archive* a;
  std::FILE* out = nullptr;
  ~ArchiveCloser() {
    if (a) archive_write_free(a);
    if (out) std::fclose(out);
  }
};

std::string archive_message(archive* a) {
  const char* m = archive_error_string(a);
  return m ? m : "unknown archive error";
}

}  // namespace

bool write_zip(const std::string& path, const std::vector<Entry>& entries, const ZipOptions& options,
               std::string& error, std::vector<std::string>* unreadable) {
  archive* a = archive_write_new();
  if (!a) {
    error = "out of memory";
    return false;
  }
  ArchiveCloser closer{a};
  if (archive_write_set_format_zip(a) != ARCHIVE_OK) {
    error = archive_message(a);
    return false;
  }
  // Names are stored as UTF-8 and flagged so.
  archive_write_set_option(a, "zip", "hdrcharset", "UTF-8");
  archive_write_set_option(a, "zip", "compression", options.compress ? "deflate" : "store");
  if (options.compress) {
    std::string level = std::to_string(options.level);
    archive_write_set_option(a, "zip", "compression-level", level.c_str());  // older versions ignore it
  }
  // The file is the packer's own: a link at its name is replaced, never
  // written through.
  // It holds the user's data: only its owner may read it, from its first
  // byte, whatever the umask.
  closer.out = host::open_disk_file(path, "wb", true, true);
  if (!closer.out) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  if (archive_write_open_FILE(a, closer.out) != ARCHIVE_OK) {
    error = "cannot create " + path + ": " + archive_message(a);
    return false;
  }

  std::vector<char> buf(1 << 16);
  for (const Entry& e : entries) {
    int fd = -1;
    struct stat st;
    if (e.folder) {
      if (::stat(e.disk.c_str(), &st) != 0) {
        error = "cannot read " + e.disk + ": " + std::strerror(errno);
        return false;
      }
    } else {
      // Never blocks on a pipe put in the file's place since it was listed.
      errno = 0;
      fd = ::open(e.disk.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (e.through_link ? 0 : O_NOFOLLOW));
      if (fd < 0 || !host::regular_and_blocking(fd) || ::fstat(fd, &st) != 0) {
        const int why = errno ? errno : EINVAL;
        if (fd >= 0) ::close(fd);
        if (unreadable) {
          unreadable->push_back(e.disk);
          continue;
        }
        error = "cannot read " + e.disk + ": " + std::strerror(why);
        return false;
      }
    }
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname_utf8(entry, e.name.c_str());
    archive_entry_set_filetype(entry, e.folder ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(entry, st.st_mode & 07777);
    archive_entry_set_mtime(entry, st.st_mtime, 0);
    archive_entry_set_size(entry, e.folder ? 0 : st.st_size);
    if (archive_write_header(a, entry) != ARCHIVE_OK) {
      error = "cannot add " + e.name + ": " + archive_message(a);
      archive_entry_free(entry);
      if (fd >= 0) ::close(fd);
      return false;
    }
    archive_entry_free(entry);
    if (fd >= 0) {
      std::int64_t left = st.st_size;
      while (left > 0) {
        ssize_t n = ::read(fd, buf.data(), left < (std::int64_t)buf.size() ? (size_t)left : buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          error = "the file " + e.disk + " changed while it was packed";
          ::close(fd);
          return false;
        }
        if (archive_write_data(a, buf.data(), (size_t)n) != n) {
          error = "cannot write " + path + ": " + archive_message(a);
          ::close(fd);
          return false;
        }
        left -= n;
      }
      ::close(fd);
    }
  }
  if (archive_write_close(a) != ARCHIVE_OK) {
    error = "cannot finish " + path + ": " + archive_message(a);
    return false;
  }
  std::FILE* out = closer.out;
  closer.out = nullptr;
  // On the disk before the rename puts it in place.
  if (!host::sync_and_close(out)) {
    error = "cannot finish " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace packer
