#pragma once
// The run state of one authorisation and its steps: the roads over the scope
// (authorisation_run.cpp) and the closing of one settlement (authorisation_closing.cpp).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "computation/authorisation.h"
#include "settlement/closing_steps.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "shared/run.h"

namespace computation {

class Authorisation {
 public:
  Authorisation(shared::Run& r, const AuthorisationInput& in, const AuthorisationSettings& s);

  // CONTINUAR_POR_WEB: the checks of a web request before its run; false: no run.
  bool web_checks();
  void run();

 private:
  // Leave: a deferral passes over a "TAXI" header, which only its own closing closes.
  enum class Road { Taxi, Defer, Post, Close, Leave };

  // ---- authorisation_run.cpp
  bool deferral_required();
  void header_lines();
  void normal();  // GENNORMAL
  void deferral_road();
  // KLLD:CLASIFICADO into the run's list; false, after the failure routine, when it selected
  // nothing (none: the desktop box of an empty selection).
  bool classified(const char* none);
  std::vector<LqlqeEntry> pending(bool deferred_headers);
  void walk(const std::vector<LqlqeEntry>& list, bool deferral, bool stop_on_failure);
  Road road_of(bool deferral) const;  // of the header in LQE
  void settlement(Road road);
  void post(const std::vector<LqlqeEntry>& list, bool particular);
  void notice();

  // ---- authorisation_closing.cpp
  void taxi();
  void defer();
  void close();
  bool verificar();  // false: refused (error mark 1)
  std::optional<double> net();
  bool policy();
  bool mlqe();  // false: why_ says why, logged
  // The authorisation record of the settlement in LQE (and EMP) when it is closed or
  // deferred; the failure's text, empty when it was written or not due.
  std::string mlqe_row();
  // A settlement's writes in one transaction; a body that returns false has set why_ (or
  // skip_), and the settlement is left as it was. Returns whether it was committed.
  bool item(const std::function<bool()>& body);
  // A box of the item, shown (or its line written, in web mode) once the item is over.
  void later(run::Box box, std::string line);
  void refused(const std::string& why);  // the failure routine of a refused settlement
  void failure();                        // the failure routine
  void set_header_switches();            // per header: a manual re-settlement's switches
  bool manual() const;
  bool particular() const;

  shared::Run& run_;
  run::Context& ctx_;
  AuthorisationInput in_;
  AuthorisationSettings s_;
  settlement::StepContext step_ctx_;  // the closing's and the run's statements
  ClosingSteps steps_;
  std::string contabiliza_;  // LOC:CONTABILIZA
  std::string aplica_ret_;   // working Lqe:AplicaRet of the run
  std::string cpt_aplica_ret_, manj_cambio_reg_, retiro_desertar_;
  bool desertion_ = false;
  bool failure_ = false;  // failure mark
  int error_ = 0;         // error mark
  bool skip_ = false;     // the item ended without a failure (a "TAXI" closing not made)
  std::string why_;       // why the item's settlement was not authorised
  std::optional<std::pair<run::Box, std::string>> later_;
  std::optional<LQERecord> authorised_;  // the last settlement authorised (for the notice)
  rt::Time hora_ini_ = 0, hora_fin_ = 0;
};

}  // namespace computation
