#pragma once
// Table-access objects: a table of this thread with its open count, the error reporter it
// reports through, and the writes an update form makes, with the framework's messages.
//
//   fw::FileManager& ord = fw::Access(ORD);   // this thread's, made on first use
//   ord.Open();
//   if (ord.Insert() != fw::Level::Benign) ...  // the user has seen why
//   ord.Close();
#include <string_view>

#include "platform/db/table.h"
#include "platform/framework/level.h"

namespace fw {

class ErrorClass;

class FileManager {
 public:
  explicit FileManager(db::TableAccess& table);
  FileManager(const FileManager&) = delete;
  FileManager& operator=(const FileManager&) = delete;

  db::TableAccess& Table() const { return table_; }
  db::Record& Buffer() const { return table_.buffer(); }
  const char* Name() const { return table_.buffer().table(); }

  // Counted: the table stays open until every Open has its Close.
  void Open();
  void Close();
  int Opened() const { return opened_; }

  // The reporter that records each failure of a write (null: none).
  void SetErrors(ErrorClass* errors) { errors_ = errors; }
  ErrorClass* Errors() const { return errors_; }

  // A unique key over exactly the row identity (null when the table has none).
  const db::Key* IdentityKey() const;
  // Reads again the row whose identity is in the buffer, so that a change or deletion acts
  // on it (a row handed over from a list is only a copy). False, buffer unchanged, when the
  // row is gone or the table has no identity.
  bool FetchCurrent();
  bool TryFetch(const db::Key& key) { return table_.get(key); }

  // The writes of the row in the buffer (Update and Delete: the row last read). The Try forms
  // say nothing; the others show the framework's message and answer Notify when they fail.
  bool TryInsert();
  bool TryUpdate();
  bool TryDelete();
  Level Insert();
  Level Update();
  Level Delete();

 private:
  Level Report(int request);

  db::TableAccess& table_;
  int opened_ = 0;
  ErrorClass* errors_;
};

// The calling thread's table-access object of a table (one per table and thread).
FileManager& Access(db::TableAccess& table);
// Every table-access object of the calling thread, those made later included, reports
// through this reporter (null: none).
void SetErrorsForAll(ErrorClass* errors);

}  // namespace fw
