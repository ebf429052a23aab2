#pragma once
// KLQD015, the authorisation of computed settlements: for one scope ("Particular",
// "Global" or "Clasificado") each settlement is closed as a "TAXI" settlement, deferred,
// handed to the posting run or closed without posting, by the road its own header asks for.
// Each settlement is one transaction: it is closed or deferred whole, with its retirement
// and its authorisation record MLQE, or left exactly as it was, the run log saying why.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/run/run_context.h"
#include "posting/posting.h"
#include "settlement/closing_steps.h"

// KLQD015: on the desktop the window KLLD011 "Autorizar Liquidación" (the request is not
// read); in web mode (ZEF:PROCESO_WEB) the 32-character request carries the scope and the
// switches and every message is a run-log line. Returns the window's response (desktop) or
// 0 (web); the run's result is run::last_result().
int KLQD015(const std::string& request);

namespace computation {

// The posting run's registered name, as the host knows it.
inline constexpr const char* kPostingRun = "KLLD:CONTABILIZALQE";

// The posting that the posting road hands its settlements to, with the scope, the list and
// the authorisation record of each settlement posted: posting::post, whose result it gets
// back. An installation without the posting sets none (the road then fails, saying so); a
// test stands in with its own.
using PostingRun = std::function<run::Result(const posting::Input&)>;
void set_posting_run(PostingRun p);

// The settings of one authorisation, read at its start (user variables as read).
struct AuthorisationSettings {
  std::string AplicaRet = "S";    // Lqe:AplicaRet, the stored policy
  std::string SiemprAplz = "N";   // Lqe:SiemprAplz
  std::string VerifNvsMes = "S";  // Lqe:VerifNvsMes
  int DebugAut = 0;               // Lqe:DebugAut
  std::string Cmpbte{};           // Cmpbte:Def (traced only)
  std::string CONTABILIZA = "N";  // DACA:CONTABILIZA
  std::string FormatFecha{};      // GLO:FORMATFECHA, else Sys:FormatFecha
  // The closing steps' own, which each run takes with its working values set.
  Settings closing{};
};
// PARAMETROS_INICIALES: the user variables, and the first PSS and VSY rows into their buffers
// (cleared when the table has none).
AuthorisationSettings read_authorisation_settings();

// What the window or the web request hands one run.
struct AuthorisationInput {
  std::string TIPO_LIQ = "Particular";
  std::string APLAZA = "0";        // '1': the deferred headers
  std::string APLAZAGEN = "0";     // '1': defer
  std::string SIEMPRE_APLZ = "N";  // 'S': settlements must be deferred first
  std::string AplicaRet = "S";     // working Lqe:AplicaRet
  int CambioReg = 0;               // regime-change mark
  std::string TIPO_AUTORIZA;       // web request, traced only
  int32_t CNSlqe = 0;              // web "Particular": the settlement's number
};

// The web request: positions 1-12 scope, 13 deferred headers ('0'/'1', blank '0'), 14
// regime-change mark (digit), 15-18 Lqe:AplicaRet, 19-22 Lqe:SiemprAplz, 23 deferral
// switch ('0'/'1', blank '0'), 24 authorisation type, 25-32 settlement number. The request
// may only make the stored policy stricter: it can ask for the retirement to be applied or
// for deferral first, never skip what the stored Lqe:AplicaRet 'S' or Lqe:SiemprAplz 'S'
// require. False, with the Spanish reason, for a request that breaks a rule.
bool parse_authorisation_request(const std::string& request, const AuthorisationSettings& stored,
                                 AuthorisationInput& in, std::string& error);

// The run over the settlement in the thread's LQE buffer ("Particular" on the desktop) or
// the scope. web: the web request's checks of a "Particular" run (its number, state,
// employee and payment form) come first. One authorisation per company at a time.
run::Result authorise(const AuthorisationInput& in, const AuthorisationSettings& settings);

}  // namespace computation
