#pragma once
// The journal of the rows a process writes outside a settlement on its behalf (LQEMOV), and
// the way back: what a process of a settlement added, changed or deleted is undone exactly.
//
// Each row of the journal is, for a settlement (LQE:CNS) and a process:
//   'A'  a row added: LLAVE its key (row_key());
//   'M'  a row changed: LLAVE its key, ANTES the changed fields as they were (row_image());
//   'B'  a row deleted: LLAVE its key, ANTES the whole row.
// The journal never holds part of a row: a key or image too long for LQEMOV is refused.
//
// While a JournalStep is open on the thread, the records are kept in memory and written by
// its write() as few rows as ANTES takes: CLASE 'L', ANTES the records one a line, each its
// class, table, key and image joined by tabs, every part escaped as an image is.
//
// Usage (in the settlement's transaction):
//   shared::RowJournal journal("DACA1");           // for the settlement in LQE
//   std::string before = shared::row_image(EMP, {"ESTADO", "F_RETIRO"});
//   ...change EMP, EMP.put()...
//   if (!journal.changed(EMP, std::move(before))) log(journal.error());
//   ...
//   shared::Undone u = shared::undo_journal(LQE.CNS, "DACA1");
//   if (!u) log(u.error);
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/table.h"
#include "shared/lqemov.h"

namespace shared {

// The row's identity (db::Record::identity()) as the journal keeps it: each field's text
// joined by '|', a '|' or '\' inside a value escaped with '\'.
std::string row_key(const db::Record& r);
// Sets the identity fields of r from a key that row_key() made; false when it does not fit.
bool set_row_key(db::Record& r, std::string_view key);
// "FIELD=value" of the named fields (every field when names is empty) joined by tabs; tabs,
// line breaks and '\' inside values escaped with '\'.
std::string row_image(const db::Record& r, const std::vector<const char*>& names = {});
// Puts the fields of an image back into a buffer (fields it does not name stay as they are).
void restore_image(db::Record& r, std::string_view image);
// A change that added an amount to a row's sum keeps it in its image as the item
// "+FIELD=amount", which restore_image() passes over: the undo of one settlement among several
// adding to a row takes back its own amount (added_amount()) rather than the image.
std::string with_added(std::string image, std::string_view field, double amount);
// The amount an image keeps for the field; false when it keeps none.
bool added_amount(std::string_view image, std::string_view field, double& amount);

class RowJournal {
 public:
  // Records for the settlement in the calling thread's LQE buffer at each call.
  explicit RowJournal(std::string process);
  // Records for the given settlement.
  RowJournal(std::string process, int32_t cns);

  const std::string& process() const { return process_; }
  // Why the last call returned false ("" when the caller's runner refused a statement).
  const std::string& error() const { return error_; }

  // The row in r was added (after add(), so that the row number is known); kept: what an
  // undo of one's own needs besides the key (with_added()), blank for the others.
  bool added(const db::Record& r, std::string_view kept = {});
  // The row in r was changed; before: its row_image() taken before the change.
  bool changed(const db::Record& r, std::string_view before);
  // The row in r is about to be deleted: it is kept whole.
  bool deleted(const db::Record& r);
  // A row by table and key as the caller wrote them ('A', 'M' or 'B').
  bool record(char clase, std::string_view table, std::string_view key, std::string_view before);

  // Deletes the rows of t's table that the WHERE text selects, each recorded as 'B' first.
  // run sends a statement on t (the caller's check after it); by default t.sql().
  using Runner = std::function<bool(db::TableAccess& t, const std::string& statement)>;
  bool delete_where(db::TableAccess& t, const std::string& where, const Runner& run = {});

 private:
  bool fail(std::string why);
  bool identified(const db::Record& r);  // a row the undo can find again
  bool write(char clase, std::string_view table, std::string_view key, std::string_view before);

  std::string process_;
  int32_t cns_ = 0;
  bool fixed_cns_ = false;
  std::string error_;
};

// The records of a step, collected while it is open on the calling thread and written as
// one LQEMOV row for each settlement and process (several when they pass ANTES' size; a
// record alone, or one too long to share a row, as a row of its own). The records of a
// process keep their order, and so do those of one table across processes. Open it inside
// the step's transaction and write() before the step returns; what was not written is
// dropped with the step, whose transaction goes back.
class JournalStep {
 public:
  JournalStep();
  ~JournalStep();
  JournalStep(const JournalStep&) = delete;
  JournalStep& operator=(const JournalStep&) = delete;

  // Writes the records collected since the last write(); false with error() on a failure.
  bool write();
  const std::string& error() const { return error_; }

  struct Record {
    char clase;
    std::string table, key, before;
  };

 private:
  friend class RowJournal;
  struct Group {
    int32_t cns;
    std::string process;
    std::vector<Record> records;
    std::set<std::string, std::less<>> tables;  // of its records
  };
  void keep(int32_t cns, const std::string& process, Record r);

  JournalStep* outer_;
  std::vector<Group> groups_;
  std::string error_;
};

// The records of a step's row (its ANTES), first to last; false when the text is not one.
bool read_step_row(std::string_view text, std::vector<JournalStep::Record>& records);

// What undo_journal() did: the records it undid, those whose row had moved since (left as
// they are, each with its reason in `moved`), or why it stopped (error).
struct Undone {
  int rows = 0;
  std::vector<std::string> moved;
  std::string error;
  int code = 0;  // the table's error code of a failed call
  explicit operator bool() const { return error.empty(); }
};

struct UndoOptions {
  std::vector<std::string> tables;  // only the records of these tables; empty: all of them
  // Only the records it accepts (by table and key); the others stay in LQEMOV. Unset: all.
  std::function<bool(std::string_view table, std::string_view key)> accept;
  // Called after each statement sent, ok or not.
  std::function<void(std::string_view statement, const db::Status&)> sql_check;
  // Called before each record is undone, with its class and its row: for 'M' the row as it
  // stands, for 'B' the row about to come back, for 'A' the identity fields of the row.
  std::function<void(char clase, const db::Record& row)> before_undo;
};

// The records 'A', 'M' and 'B' of a settlement's processes in both forms, newest first, as
// the undo reads them (options: tables, accept, sql_check); remove() takes those read out of
// LQEMOV, a step's row keeping the records it holds besides. For an undo of one's own.
class JournalRecords {
 public:
  struct Entry {
    int32_t cnsmov = 0;  // the LQEMOV row it is in
    char clase = 0;
    std::string table, key, before;
  };

  bool read(int32_t cns, const std::vector<std::string>& processes, const UndoOptions& options);
  const std::vector<Entry>& entries() const { return entries_; }
  bool remove();
  // Why read() or remove() returned false.
  const std::string& error() const { return error_; }

 private:
  struct StepRow {
    int32_t cnsmov = 0;
    std::vector<std::string> lines;
    std::vector<bool> met;
  };
  bool failed(std::string why);

  db::Table<LQEMOVRecord> mov_;
  std::vector<Entry> entries_;
  std::vector<std::pair<int, size_t>> places_;  // per entry: its step's row (-1: none), its line
  std::vector<StepRow> steps_;
  std::function<void(std::string_view statement, const db::Status&)> sql_check_;
  std::string error_;
};

// Undoes the records 'A', 'M' and 'B' of a settlement's processes, newest first: added rows
// are deleted, changed fields put back, deleted rows inserted again with their own identity;
// the records it met are removed from LQEMOV. A record whose row moved since (an added or
// changed row that is gone, a deleted row that is back) is left as it stands and reported in
// Undone::moved. On an error the caller's transaction takes back what it did. Other records
// ('K') stay.
Undone undo_journal(int32_t cns, const std::vector<std::string>& processes,
                    const UndoOptions& options = {});
inline Undone undo_journal(int32_t cns, std::string_view process, const UndoOptions& options = {}) {
  return undo_journal(cns, std::vector<std::string>{std::string(process)}, options);
}

}  // namespace shared
