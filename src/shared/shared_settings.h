#pragma once
// The user variables that more than one run reads (the posting and the reversal; the
// authorisation and the posting for the closing steps they share): one description and one
// default per key, so that the reversal undoes what the posting did under the same setting
// (the severance row it wrote, the form of the stored-procedure call it used) and a closing
// works alike from either run.
//
//   const std::string motor = shared::setting(shared::kMotor);
#include <string>
#include <string_view>

namespace shared {

struct SharedSetting {
  std::string_view key;
  std::string_view description;
  std::string_view default_value;
  std::string_view type = "Alfanumerica";
};

inline constexpr SharedSetting kNativaMCH{"Kllg:NativaMCH", "Nativa", "", "Numerica"};
inline constexpr SharedSetting kMnjAlias{"liq:MnjAlias", "Manejo de Alias", ""};
// 'N' switches the severance consolidation off: the posting writes no CES row, so the
// reversal removes none.
inline constexpr SharedSetting kActces{"DACA:Actces", "Actualizar el CES", "N"};
inline constexpr SharedSetting kTpNativa{"Daca:TpNativa",
                                         "Tipo de Nativa - G Genera Mbc - Otro - Genera FCT", ""};
inline constexpr SharedSetting kContaEspecielqd{
    "Kllg:ContaEspecielqd", "Contabilizar en Defintivas Conceptos en Especie /S/B", ""};
inline constexpr SharedSetting kUsarMultCbtelqd{"Kllg:UsarMultCbtelqd",
                                                "Usar Multiples Comprobantes", "N"};
inline constexpr SharedSetting kCbteCCULQE{"Wnlg:CbteCCULQE",
                                           "Remplazar el comprobate Indicado por el del CCU", "N"};
inline constexpr SharedSetting kBuscarPro{"Kllg:BuscarPro", "Buscar Tercero en Pucr S/N", "N"};
inline constexpr SharedSetting kRUTA{"CCNOM:RUTA", "RUTA COMPROBANTE CONTABLE",
                                     ".\\DATOS\\COMPROBANTE.TXT"};
inline constexpr SharedSetting kCHQPorFecha{"Kllg:CHQPorFecha",
                                            "Contabilizar por Fecha de Aplicacion", "N"};
// The engine the stored procedure is called on: "MSSQL" the EXEC form, else CALL.
inline constexpr SharedSetting kMotor{"Kllg:Motor", "Motor de Base de datos Utilizado", "MSSQL"};
inline constexpr SharedSetting kCONTABILIZA{"DACA:CONTABILIZA", "Contabiliza definitva", "N"};
inline constexpr SharedSetting kChqIndiceDts{
    "Kllg:ChqIndiceDts", "Indice para buscar el tercero del CHQ/CHQT ", "Ccosto"};
inline constexpr SharedSetting kFormatFecha{"Sys:FormatFecha",
                                            "Formato Fecha Mssql=@D12 Oracle=@D10", "@D12"};
inline constexpr SharedSetting kStoreMCP{"CCNIF:StoreMCP", "Store Crear MCP", "PROC_CONTAB_MCN"};
inline constexpr SharedSetting kCntMLQNit{"Wnlg:CntMLQNit", "Tomar Codigo del Servicio para SS",
                                          ""};
inline constexpr SharedSetting kCONTNIIF{"LQE:CONTNIIF", "Contabiliza LQE NIIF", "N"};
inline constexpr SharedSetting kLIBRO{"CCNIF:LIBRO", "Libro Nomina", "LN"};

// The closing steps' settings, read by the authorisation and by the posting.
inline constexpr SharedSetting kAsociacion{"CH033:Asociacion", "Asociacion Pago Personal", ""};
inline constexpr SharedSetting kConceptoASE{"CH033:ConceptoASE", "Concepto Pago Personal", ""};
inline constexpr SharedSetting kMnjAPV{"Meft:MnjAPV", "Maneja APV al crear MEFT", "N"};
inline constexpr SharedSetting kMnjAFC{"Meft:MnjAFC", "Maneja AFC al crear MEFT", "N"};
inline constexpr SharedSetting kBENEF_PPG{"Meft:BENEF_PPG", "Maneja BENEF_PPG al crear MEFT", "N"};
inline constexpr SharedSetting kBENEF_PAI{"Meft:BENEF_PAI", "Maneja BENEF_PAI al crear MEFT", "N"};
inline constexpr SharedSetting kLiquidaCont{"Liq:LiquidaCont", "Liquida Contrato", "N"};
inline constexpr SharedSetting kContNeg{"Lqe:ContNeg", "Contabiliza Negativos", "N"};

// The setting's value (LEERVSV with its key suffixed by suffix, e.g. a division).
std::string setting(const SharedSetting& s, std::string_view suffix = {});

}  // namespace shared
