#pragma once
// The import file of settlement headers: fixed-position lines of 358 characters. The file is
// read whole before anything changes, opened for reading only and under a shared lock, so that
// a writer that locks it (or is locking it) keeps out while it is read. Any line ending (CR LF,
// LF, CR alone), a missing last ending, a byte-order mark and a trailing Ctrl-Z are accepted;
// a file that is not UTF-8 is read as Latin-1 (Windows-1252), as files written on Windows are.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace collective {

inline constexpr int kImportLineChars = 358;

// One line cut into its fields, each as it stands (blank-padded to its width).
struct ImportLine {
  std::string EMPLEADO;          // 1-20
  std::string F_RETIRO;          // 21-28, ddmmaaaa
  std::string F_LIQ;             // 29-36
  std::string MOT_RETIRO;        // 37-38
  std::string PER_PRO_ULP;       // 39-46, YYYYMMPP
  std::string F_ULP;             // 47-54
  std::string PER_PRO_ACUM;      // 55-62
  std::string FORMAPAGO;         // 63-78
  std::string F_RET_ANT;         // 79-86
  std::string INDAFECTSS;        // 87
  std::string FECHACTABLE;       // 88-95
  std::string FCH_RETAUTO_DATE;  // 96-103
  std::string OBSERVACION;       // 104-358
};

// A line (UTF-8) padded to 358 characters and cut into its fields.
ImportLine cut_line(std::string_view line);

struct ImportFile {
  std::vector<std::string> lines;  // UTF-8, without their endings; blank lines kept
  // Why the file could not be read (empty when it was): the system's text and number.
  std::string error;
  int code = 0;
};

// Reads the file whole, as said above.
ImportFile read_import_file(const std::string& path);

// A ddmmaaaa field as a day number: 0 for a blank field (or all zeros); nullopt for anything that
// is no calendar day (not eight digits, month 13, 31 April ...).
std::optional<int> field_date(std::string_view field);

// The file of a web run: name, given by the host, must be a plain file name inside the
// import folder (after links). The path, or the Spanish reason it is refused.
struct FolderFile {
  std::string path;
  std::string refusal;
};
FolderFile file_in_folder(std::string_view folder, std::string_view name);

}  // namespace collective
