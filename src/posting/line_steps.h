#pragma once
// The posting's per-line steps: the side effects of each line (agreement novelties, loans
// and savings, allowances, cost-centre historics and the bulk cancellation), its accounting
// lines and, after the lines, the severance consolidation. Each returns false when the
// settlement must not be posted, after writing its reason (see posting.h): every write is
// tested, and the settlement's transaction is rolled back by the caller.
//
// Every row these steps add, change or delete outside the settlement (except its accounting
// lines, which the reversal counter-posts) is recorded under kProcess in LQEMOV, so that the
// reversal puts back exactly what the posting changed.
#include <map>
#include <memory>
#include <string>

#include "posting/posting.h"

namespace posting {

class LineSteps {
 public:
  virtual ~LineSteps() = default;
  // The run's start (caches of the run); false ends the run.
  virtual bool start(Run&) { return true; }
  // A settlement begins.
  virtual void begin_settlement(Run&) {}
  virtual bool transfer_novelties(Run&) { return true; }
  virtual bool loan_or_savings(Run&) { return true; }
  virtual bool allowance(Run&) { return true; }
  // The cost-centre historics, then the cancellation of allowances and loans.
  virtual bool historics(Run&) { return true; }
  virtual bool line_accounting(Run&) { return true; }
  virtual bool severance(Run&) { return true; }
};

namespace lines {
struct ConceptSettings;
class RunCache;
}  // namespace lines

// The steps of the posting.
class PostingLineSteps : public LineSteps {
 public:
  PostingLineSteps();
  ~PostingLineSteps() override;
  bool start(Run& r) override;
  void begin_settlement(Run& r) override;
  bool transfer_novelties(Run& r) override;
  bool loan_or_savings(Run& r) override;
  bool allowance(Run& r) override;
  bool historics(Run& r) override;
  bool line_accounting(Run& r) override;
  bool severance(Run& r) override;

 private:
  // The concept variables of the line's concept, read once per run.
  const lines::ConceptSettings& concept_settings();

  bool cancelled_ = false;  // the settlement's allowances and loans are marked paid already
  std::map<std::string, lines::ConceptSettings> concepts_;
  std::unique_ptr<lines::RunCache> cache_;
};

std::unique_ptr<LineSteps> make_line_steps();

}  // namespace posting
