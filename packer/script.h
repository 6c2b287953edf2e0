// The instruction file of the packer: "script.txt", one instruction a line.
//
//   beginlist()                     starts the list of folders to pack
//   PRESERVE_DIRECTORY_TREE=on|off  paths kept relative to the base (on) or
//                                   file names only (off)
//   optimize(size|speed)            the stronger or the faster compression
//   compress(on|off)                deflate or store
//   chdir(FOLDER)                   the base folder; relative folders below
//                                   are taken from it
//   chdir_out(FOLDER)               the folder the archive goes to (made
//                                   when missing)
//   adddir(FOLDER)                  a folder with its whole tree as reading
//                                   finds it (links followed, each folder
//                                   once; devices, pipes, sockets and the
//                                   temporary files of the system's writers
//                                   left out)
//   pack(NAME)                      writes the archive NAME (a ZIP file)
//
// A value runs from the first "(" to the last ")" of its line; only blanks
// may follow. Folder values are Windows-style paths in code page 1253.
// Blank lines are skipped; keywords are compared without regard to ASCII
// case.
#pragma once
#include <string>
#include <vector>

namespace packer {

enum class Kind { BeginList, PreserveTree, Optimize, Compress, Chdir, ChdirOut, AddDir, Pack };

struct Instruction {
  Kind kind;
  std::string value;  // code page 1253, as written
  int line = 0;       // from 1
  std::string text;   // the whole line, as written
};

struct ScriptError {
  int line = 0;
  std::string text;    // the line (code page 1253)
  std::string reason;  // English
};

// Parses the whole file; false (with the first error) when any line is
// not an instruction of the list above.
bool parse_script(const std::string& bytes, std::vector<Instruction>& out, ScriptError& error);

}  // namespace packer
