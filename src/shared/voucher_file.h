#pragma once
// The voucher text file DET of a posting or reversal run: lines of 255 characters, padded
// with blanks. Its name comes from the user variable CCNOM:RUTA (".\DATOS\COMPROBANTE.TXT"),
// read as a path under the one configured output folder: an absolute path or a ".." is
// refused, and the file of every run is a new one of its own (the name's stem followed by the
// process id and a number), so that no run removes or rewrites another's file and nothing
// outside the folder is ever touched. The run log names the file.
//
//   shared::VoucherFile det;
//   if (!det.recreate(run.ctx(), ruta)) { ...refused: det.error() is logged... }
//   run.glo.OUPUT = det.file();
//   det.add("        SE GENERA COMPROBANTE " + type);
//   det.flush();   // the finish step: its lines are on disk
#include <string>
#include <string_view>

#include "platform/db/file_table.h"
#include "platform/run/run_context.h"

KLLD_RECORD_BEGIN(DET)
KLLD_CSTRING(LINEA, 256)
KLLD_RECORD_END(DET)

namespace shared {

// The output folder: the setting KLLD_OUTPUT, else the working folder; absolute.
std::string output_folder();
void set_output_folder(std::string folder);  // tests

struct VoucherName {
  std::string file;   // absolute, under the output folder
  std::string error;  // Spanish, when refused
  bool ok() const { return error.empty(); }
};
// The file of a new run for the name in CCNOM:RUTA ('\' and '/' both separate folders).
VoucherName voucher_file_for_run(std::string_view ruta);

class VoucherFile {
 public:
  VoucherFile();
  VoucherFile(const VoucherFile&) = delete;
  VoucherFile& operator=(const VoucherFile&) = delete;

  // Resolves the name and makes the run's file: empty, open for appending, writing denied to
  // others. Logs " Archivo del comprobante " & the file, or the refusal. False when refused or
  // the file could not be made (error() says why).
  bool recreate(run::Context& ctx, std::string_view ruta);
  bool add(std::string_view line);
  // Closes the file and opens it again, so that its lines are on disk.
  bool flush();

  const std::string& file() const { return file_; }
  const std::string& error() const { return error_; }
  db::FileTable<DETRecord>& table() { return det_; }

 private:
  db::FileTable<DETRecord> det_;
  std::string file_;
  std::string error_;
};

}  // namespace shared
