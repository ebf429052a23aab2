#pragma once
// Inside the report frame: the state of one run, shared by the frame's files.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "documents/report_frame.h"
#include "documents/report_testing.h"
#include "platform/framework/print_preview.h"
#include "platform/framework/process.h"
#include "platform/framework/progress_window.h"
#include "platform/report/page_writer.h"
#include "suite/siblings/export_window.h"

namespace documents {

// ':' becomes '.' outside the quoted literals: column names change, values do not.
std::string column_dots(std::string_view sql);
// The scope globals now (GLO:FILTRADO and GLO:ORDEN are left with the dots).
ReportScope copy_scope();

// The comma-separated file ".syt": created empty (replacing one there), owner-only, written
// through a buffer.
class SytFile {
 public:
  ~SytFile();
  bool create(const std::string& path, std::string& why);
  bool is_open() const { return fd_ >= 0; }
  bool line(const std::vector<std::string_view>& fields);
  // Writes what is buffered and closes; false (why) when a write failed on the way.
  bool close(std::string& why);
  const std::string& path() const { return path_; }

 private:
  bool flush();
  int fd_ = -1;
  std::string path_;
  std::string buffer_;
  std::string error_;
};
// An empty file of the user's only in the path's place (a link there is not followed).
bool create_empty(const std::string& path, std::string& why);
// The bytes of one ".syt" line (with its CR LF).
std::string syt_line(const std::vector<std::string_view>& fields);
void append_syt_line(const std::vector<std::string_view>& fields, std::string& out);

// The export rows, a row keeping its filled columns only (trailing empty ones are not
// stored), each value after its length in two bytes. The rows go on to an unnamed file of the
// user's own block by block, so that a long run keeps in memory only where each row starts
// (all of them when no such file can be made); the file goes with the rows.
class ExportRows : public zef55::ExportSource {
 public:
  ExportRows() = default;
  ~ExportRows();
  ExportRows(const ExportRows&) = delete;
  ExportRows& operator=(const ExportRows&) = delete;

  void add(const std::vector<std::string_view>& values);
  size_t size() const override { return starts_.size(); }
  void row(size_t i, std::vector<std::string>& values) const override;
  std::vector<std::string> row(size_t i) const;
  size_t bytes() const { return value_bytes_; }  // the values' own

 private:
  void spill();
  std::string block_;             // the rows not in the file yet
  uint64_t written_ = 0;          // the file's bytes, before block_
  std::vector<uint64_t> starts_;  // where each row starts: in the file, then in block_
  size_t value_bytes_ = 0;
  // What was last read of the file: the export reads the rows in order, a block at a time.
  mutable std::string read_;
  mutable uint64_t read_from_ = 0;
  int fd_ = -1;
  bool no_file_ = false;  // the file could not be made or written: all stays in block_
};

// The page-image files of a run and their index; false (why) when a file could not be written.
struct PageImages {
  std::vector<std::string> files;  // one per non-empty page, numbered without gaps
  std::string index;               // the ".wsy" file; empty when no page was written
};
bool write_page_images(const report::Document& doc, const std::string& base,
                       const std::string& index_line, PageImages& out, std::string& why);
// The file base & four digits & ".png".
std::string page_image_name(const std::string& base, int number);

// The export window's columns (QHL: number, name, width 100, picture) and its nine options
// (Q:FIELDPAR).
std::vector<zef55::ExportColumn> export_columns(const ReportDefinition& def);
std::vector<zef55::ExportOption> export_options(const ReportDefinition& def);

class ReportFrame;

class FrameProgress : public fw::ProgressWindow {
 public:
  explicit FrameProgress(ReportFrame& frame) : frame_(frame) {}
  fw::Level TakeWindowEvent() override;

 private:
  ReportFrame& frame_;
};

class FramePreview : public fw::PrintPreviewClass {
 public:
  explicit FramePreview(ReportFrame& frame) : frame_(frame) {}
  fw::Level Open() override;
  fw::Level TakeAccepted() override;

 private:
  ReportFrame& frame_;
};

// The run's lines (a report has no run log of its own): kept for the result.
class FrameLog : public run::Log {
 public:
  void line(std::string_view text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

class ReportFrame {
 public:
  explicit ReportFrame(const ReportDefinition& definition);
  ~ReportFrame();
  run::Result Run(const ReportWork& work);

  // The export window over the rows kept (the preview's button).
  void Export();
  void Help();

  const ReportDefinition& def;
  FrameLog log;
  std::unique_ptr<run::Context> ctx;
  ReportScope scope;
  std::unique_ptr<report::Report> report;
  FrameProgress progress{*this};
  fw::ProcessClass process;  // gives the progress window its "Cancel"
  SytFile syt;
  ExportRows rows;
  DocumentList documents;
  std::map<std::string, std::string> names;  // employee -> name, once per run
  long long ticks = 0;
  bool progress_open = false;
  bool failed = false;
  std::string tmpfile;     // the base of the output files
  std::string print_file;  // "Disco": the PDF the print writes

  bool Cancelled() const { return progress.Cancelled(); }
  void Fail(std::string reason);
  bool Tick();
};

namespace testing {
// While a test runs a report: the choice in place of the output dialog, and what the run
// left (null outside a test run).
struct Seam {
  const OutputChoice* choice = nullptr;
  Capture* capture = nullptr;
  const Hooks* hooks = nullptr;
};
extern thread_local Seam seam;
}  // namespace testing

}  // namespace documents
