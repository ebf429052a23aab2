#pragma once
// The closing steps' user variables that the posting reads too: the posting's settings carry
// them and hand them to the closing steps whole.
#include <string>

namespace shared {

struct ClosingSettings {
  std::string LiquidaCont = "N";  // Liq:LiquidaCont
  std::string BENEF_PAI = "N";    // Meft:BENEF_PAI
  std::string BENEF_PPG = "N";    // Meft:BENEF_PPG
  std::string MnjAFC = "N";       // Meft:MnjAFC
  std::string MnjAPV = "N";       // Meft:MnjAPV
  std::string Asociacion;         // CH033:Asociacion
  std::string ConceptoASE;        // CH033:ConceptoASE
  std::string CONTNIIF = "N";     // LQE:CONTNIIF (posting)
  std::string CREARCHQT = "N";    // LQE:CREARCHQT (posting)
  std::string ContNeg = "N";      // Lqe:ContNeg
  std::string MnjAlias;           // liq:MnjAlias (posting)
};

}  // namespace shared
