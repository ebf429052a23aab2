#pragma once
// The voucher text file DET of a posting or reversal run: lines of 255 characters, padded
// with blanks. Its name comes from the user variable CCNOM:RUTA (".\DATOS\COMPROBANTE.TXT"),
// read as a path under the one configured output folder: an absolute path or a ".." is
// refused, and the file of every run is a new one of its own (the name's stem followed by the
// process id and a number), so that no run removes or rewrites another's file and nothing
// outside the folder is ever touched. The file is made with its first line, so a run that
// writes none (a refused one) leaves no file; the run log names it then. A line that cannot
// be written (a full disk) fails, and so does every later one and the flush.
//
//   shared::VoucherFile det;
//   if (!det.recreate(run.ctx(), ruta)) { ...refused: det.error() is logged... }
//   run.glo.OUPUT = det.file();
//   if (!det.add("        SE GENERA COMPROBANTE " + type)) { ...det.error() says why... }
//   det.flush();   // the finish step: its lines are on disk
#include <string>
#include <string_view>

#include "platform/db/file_table.h"
#include "platform/run/run_context.h"
#include "suite/output_folder.h"

KLLD_RECORD_BEGIN(DET)
KLLD_CSTRING(LINEA, 256)
KLLD_RECORD_END(DET)

namespace shared {

using suite::output_folder;
using suite::set_output_folder;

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

  // Resolves the name of the run's file; the refusal is logged. False when refused (error()
  // says why).
  bool recreate(run::Context& ctx, std::string_view ruta);
  // The first line makes the file (empty, open for appending, writing denied to others) and
  // logs " Archivo del comprobante " & the file. False when the line was not written: the
  // caller logs error().
  bool add(std::string_view line);
  // Closes the file and opens it again, so that its lines are on disk. False when a line was
  // lost or the file cannot be opened again.
  bool flush();

  const std::string& file() const { return file_; }
  const std::string& error() const { return error_; }
  db::FileTable<DETRecord>& table() { return det_; }

 private:
  bool fail(std::string what);

  db::FileTable<DETRecord> det_;
  run::Context* ctx_ = nullptr;  // the run's, while it has a file name
  std::string file_;
  std::string error_;
  bool made_ = false;
  bool failed_ = false;
};

}  // namespace shared
