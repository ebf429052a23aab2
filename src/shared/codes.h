#pragma once
// Coded values of the settlement header and line.
#include <array>
#include <string_view>

namespace shared {

// LQE:ESTADO. 'D' is only ever selected or excluded; no process stores it.
inline constexpr std::string_view kStatePending = " ";   // created, not yet authorised
inline constexpr std::string_view kStatePayroll = "1";   // authorised, paid with the payroll
inline constexpr std::string_view kStateClosed = "2";    // posted or closed by accumulations
inline constexpr std::string_view kStateDeferred = "X";  // deferred
inline constexpr std::string_view kStateReversed = "D";
inline constexpr std::string_view kStateAll = "T";  // report selection only

// LQE:INDRELIQ (blank or '0' is an ordinary settlement).
inline constexpr std::string_view kReliqNone = " ";
inline constexpr std::string_view kReliqAutomatic = "1";
inline constexpr std::string_view kReliqManual = "2";
inline constexpr std::string_view kReliqTaxi = "9";

// LQE:INDAFECTSS, the list "Afectar Seguridad Social :".
struct CodeText {
  std::string_view code;
  std::string_view text;
};
inline constexpr std::array<CodeText, 4> kAfectaSeguridadSocial{{
    {"S", "Siempre"},
    {"A", "Al Cierre"},
    {"N", "Nunca"},
    {"T", "Ninguna"},
}};

// LQE:DESTINOFINANCIERO, and the CNSFINANCIERO of a posting that made no bank movement or no
// invoice (posting/financial.h).
inline constexpr std::string_view kDestinoMovimientoBancario = "MBC";
inline constexpr std::string_view kDestinoFactura = "FCT";
inline constexpr std::string_view kDestinoOrdenPago = "CHQT";
inline constexpr std::string_view kSinMovimientoBancario = "SIN MBC";
inline constexpr std::string_view kSinFactura = "SIN FCT";

// LQE:OBSERVACION written by the posting and the reversal.
inline constexpr std::string_view kObservacionErrorFinanciero = " ERROR FINANCIERO CHQT";
inline constexpr std::string_view kObservacionDevuelta = "D";

// LQD:MANUAL_ and LQD:ESTADO.
inline constexpr std::string_view kLineManual = "1";
inline constexpr std::string_view kLineComputed = " ";
inline constexpr std::string_view kLineNormal = " ";
inline constexpr std::string_view kLineInKind = "2";
inline constexpr std::string_view kLineInKindText = "Especie";

// CPT:TIPO.
inline constexpr std::string_view kConceptEarning = "1";
inline constexpr std::string_view kConceptDeduction = "2";

// FPF:TIPO_PAGO of a payment form paid with the payroll.
inline constexpr std::string_view kPaidWithPayroll = "N";

}  // namespace shared
