#pragma once
// The user variables that the authorisation, the posting and the reversal read: one row per
// key with its description, type, default and the runs that read it, so that the reversal
// undoes what the posting did under the same setting (the severance row it wrote, the form of
// the stored-procedure call it used) and a closing works alike from either run. Each run fills
// its settings value from these rows through its own list of fields (key -> member, shape).
//
//   const std::string motor = shared::read(shared::kMotor, shared::kReversal);
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace shared {

// The runs that read a variable.
enum Reader : unsigned { kAuthorisation = 1, kPosting = 2, kReversal = 4 };

struct RunVariable {
  std::string_view key;
  std::string_view description;
  std::string_view default_value;
  std::string_view type = "Alfanumerica";
  unsigned readers = 0;
};

inline constexpr unsigned kPostingAndReversal = kPosting | kReversal;
inline constexpr unsigned kAuthorisationAndPosting = kAuthorisation | kPosting;

// Read by the posting and the reversal.
inline constexpr RunVariable kNativaMCH{"Kllg:NativaMCH", "Nativa", "", "Numerica",
                                        kPostingAndReversal};
inline constexpr RunVariable kMnjAlias{"liq:MnjAlias", "Manejo de Alias", "", "Alfanumerica",
                                       kPostingAndReversal};
// 'N' switches the severance consolidation off: the posting writes no CES row, so the
// reversal removes none.
inline constexpr RunVariable kActces{"DACA:Actces", "Actualizar el CES", "N", "Alfanumerica",
                                     kPostingAndReversal};
inline constexpr RunVariable kTpNativa{"Daca:TpNativa",
                                       "Tipo de Nativa - G Genera Mbc - Otro - Genera FCT", "",
                                       "Alfanumerica", kPostingAndReversal};
inline constexpr RunVariable kContaEspecielqd{
    "Kllg:ContaEspecielqd", "Contabilizar en Defintivas Conceptos en Especie /S/B", "",
    "Alfanumerica", kPostingAndReversal};
inline constexpr RunVariable kUsarMultCbtelqd{"Kllg:UsarMultCbtelqd", "Usar Multiples Comprobantes",
                                              "N", "Alfanumerica", kPostingAndReversal};
inline constexpr RunVariable kCbteCCULQE{"Wnlg:CbteCCULQE",
                                         "Remplazar el comprobate Indicado por el del CCU", "N",
                                         "Alfanumerica", kPostingAndReversal};
inline constexpr RunVariable kBuscarPro{"Kllg:BuscarPro", "Buscar Tercero en Pucr S/N", "N",
                                        "Alfanumerica", kPostingAndReversal};
inline constexpr RunVariable kRUTA{"CCNOM:RUTA", "RUTA COMPROBANTE CONTABLE",
                                   ".\\DATOS\\COMPROBANTE.TXT", "Alfanumerica",
                                   kPostingAndReversal};
inline constexpr RunVariable kCHQPorFecha{"Kllg:CHQPorFecha",
                                          "Contabilizar por Fecha de Aplicacion", "N",
                                          "Alfanumerica", kPostingAndReversal};
// The engine the stored procedure is called on: "MSSQL" the EXEC form, else CALL.
inline constexpr RunVariable kMotor{"Kllg:Motor", "Motor de Base de datos Utilizado", "MSSQL",
                                    "Alfanumerica", kPostingAndReversal};
inline constexpr RunVariable kChqIndiceDts{"Kllg:ChqIndiceDts",
                                           "Indice para buscar el tercero del CHQ/CHQT ", "Ccosto",
                                           "Alfanumerica", kPostingAndReversal};
inline constexpr RunVariable kStoreMCP{"CCNIF:StoreMCP", "Store Crear MCP", "PROC_CONTAB_MCN",
                                       "Alfanumerica", kPostingAndReversal};
inline constexpr RunVariable kCntMLQNit{"Wnlg:CntMLQNit", "Tomar Codigo del Servicio para SS", "",
                                        "Alfanumerica", kPostingAndReversal};
inline constexpr RunVariable kCONTNIIF{"LQE:CONTNIIF", "Contabiliza LQE NIIF", "N", "Alfanumerica",
                                       kPostingAndReversal};
inline constexpr RunVariable kLIBRO{"CCNIF:LIBRO", "Libro Nomina", "LN", "Alfanumerica",
                                    kPostingAndReversal};
// Read with no description, type or default: the suite's rotation settings, created blank.
inline constexpr RunVariable kRotaDias{"Wntsi:RotaDias", "", "", "", kPostingAndReversal};
inline constexpr RunVariable kAgrupcco{"Cacum:Agrupcco", "", "", "", kPostingAndReversal};

// Read by all three runs.
inline constexpr RunVariable kCONTABILIZA{"DACA:CONTABILIZA", "Contabiliza definitva", "N",
                                          "Alfanumerica", kAuthorisation | kPostingAndReversal};
// The authorisation and the posting take GLO:FORMATFECHA first when it is set; the reversal
// always reads the variable.
inline constexpr RunVariable kFormatFecha{"Sys:FormatFecha", "Formato Fecha Mssql=@D12 Oracle=@D10",
                                          "@D12", "Alfanumerica",
                                          kAuthorisation | kPostingAndReversal};
// The voucher type: one key, two descriptions. The first run to read it creates its row.
inline constexpr RunVariable kCmpbte{"Cmpbte:Def", "Comprobante", "", "Alfanumerica",
                                     kAuthorisation | kReversal};
inline constexpr RunVariable kCmpbtePosting{"Cmpbte:Def", "Comprobante Definitivas", "",
                                            "Alfanumerica", kPosting};

// The closing steps' settings, read by the authorisation and by the posting.
inline constexpr RunVariable kAsociacion{"CH033:Asociacion", "Asociacion Pago Personal", "",
                                         "Alfanumerica", kAuthorisationAndPosting};
inline constexpr RunVariable kConceptoASE{"CH033:ConceptoASE", "Concepto Pago Personal", "",
                                          "Alfanumerica", kAuthorisationAndPosting};
inline constexpr RunVariable kMnjAPV{"Meft:MnjAPV", "Maneja APV al crear MEFT", "N", "Alfanumerica",
                                     kAuthorisationAndPosting};
inline constexpr RunVariable kMnjAFC{"Meft:MnjAFC", "Maneja AFC al crear MEFT", "N", "Alfanumerica",
                                     kAuthorisationAndPosting};
inline constexpr RunVariable kBENEF_PPG{"Meft:BENEF_PPG", "Maneja BENEF_PPG al crear MEFT", "N",
                                        "Alfanumerica", kAuthorisationAndPosting};
inline constexpr RunVariable kBENEF_PAI{"Meft:BENEF_PAI", "Maneja BENEF_PAI al crear MEFT", "N",
                                        "Alfanumerica", kAuthorisationAndPosting};
inline constexpr RunVariable kLiquidaCont{"Liq:LiquidaCont", "Liquida Contrato", "N",
                                          "Alfanumerica", kAuthorisationAndPosting};
inline constexpr RunVariable kContNeg{"Lqe:ContNeg", "Contabiliza Negativos", "N", "Alfanumerica",
                                      kAuthorisationAndPosting};
// The month's novelties: one key, two defaults. The authorisation checks them unless told not
// to, the posting only when told to.
inline constexpr RunVariable kVerifNvsMes{"Lqe:VerifNvsMes", "Verificar Novedades Retiro del Mes",
                                          "S", "Alfanumerica", kAuthorisation};
inline constexpr RunVariable kVerifNvsMesPosting{
    "Lqe:VerifNvsMes", "Verificar Novedades Retiro del Mes", "N", "Alfanumerica", kPosting};

// The authorisation's own. The posting takes Lqe:AplicaRet from the parameter concept's
// variable instead (default "No"), not from this row.
inline constexpr RunVariable kAplicaRet{"Lqe:AplicaRet", "Aplica Retiros al Autorizar", "S",
                                        "Alfanumerica", kAuthorisation};
inline constexpr RunVariable kSiemprAplz{"Lqe:SiemprAplz", "Definitivas siempre aplazadas", "N",
                                         "Alfanumerica", kAuthorisation};
inline constexpr RunVariable kRetCNVApl{"Lqe:RetCNVApl", "Retira Convenios a los aplazados", "N",
                                        "Alfanumerica", kAuthorisation};
inline constexpr RunVariable kDebugAut{"Lqe:DebugAut", "Visualiza Proceso de Autorizaciones", "0",
                                       "Numerica", kAuthorisation};
inline constexpr RunVariable kCanc_DTE{"Klld:Canc_DTE", "Cancela dotación ", "N", "Alfanumerica",
                                       kAuthorisation};

// The posting's own.
inline constexpr RunVariable kDacaDebug{"DACA:DEBUG", "Visualizar Daca", "0", "Numerica", kPosting};
inline constexpr RunVariable kMonedaPais{"Kllg:MonedaPais", "Codigo de la Moneda del Pais", "",
                                         "Alfanumerica", kPosting};
inline constexpr RunVariable kFNCFONDO{"CES:FNCFONDO", "Fondo para pagos Parciales", "XX",
                                       "Alfanumerica", kPosting};
inline constexpr RunVariable kFechaPRD{
    "Kllg:FechaPRD", "Poner el dia de la fecha Hasta en Periodo_n", "N", "Alfanumerica", kPosting};
inline constexpr RunVariable kCANC_MSP_AXE{"DACA:CANC_MSP_AXE", "Cancela Prestamos y Auxilio", "N",
                                           "Alfanumerica", kPosting};
inline constexpr RunVariable kSOLOCONT{"DACA:SOLOCONT", "SOLO CONTABILIZA", "N", "Alfanumerica",
                                       kPosting};
inline constexpr RunVariable kCREARCHQT{"LQE:CREARCHQT", "Crear CHQT sin Financiero", "N",
                                        "Alfanumerica", kPosting};
inline constexpr RunVariable kCntNormal{"CntNormal:Def", "Activar Prametrizacion de Nomina Normal",
                                        "N", "Alfanumerica", kPosting};
inline constexpr RunVariable kBorraAcuRollback{"lqe:borraAcuRollback",
                                               "borrar acu contabilizad lqe procedure return", "N",
                                               "Alfanumerica", kPosting};
inline constexpr RunVariable kBorraMcnRollback{"lqe:borraMcnRollback",
                                               "borrar mcn contabilizad lqe procedure return", "N",
                                               "Alfanumerica", kPosting};
inline constexpr RunVariable kCtrolRetX{"liq:CtrolRetX", "Control de Retirados sin LQE", "X",
                                        "Alfanumerica", kPosting};
inline constexpr RunVariable kAgrSalenAplz{
    "Lqe:AgrSalenAplz", "Agrupacion de conceptos para pasar cuando esten aplazados", "",
    "Alfanumerica", kPosting};

// The reversal's own.
inline constexpr RunVariable kDacdDebug{"DACD:DEBUG", "Visualizar DACD", "0", "Numerica",
                                        kReversal};
inline constexpr RunVariable kDevIntegrada{
    "Lqe:DevIntegrada", "Realiza devolucion integrada corvanex", "S", "Alfanumerica", kReversal};
inline constexpr RunVariable kBorraMCP{"Daca:BorraMCP", "Borrar MCP en la devolución", "N",
                                       "Alfanumerica", kReversal};
inline constexpr RunVariable kInteg_Dev{"Klld:Integ_Dev", "Contabiliza Integración Devoluciones",
                                        "S", "Alfanumerica", kReversal};
inline constexpr RunVariable kReversarAcu{
    "Klld:ReversarAcu", "Reversar los acumulados en definitivas", "", "Alfanumerica", kReversal};

// The variable's value for the run who (its key suffixed by suffix, e.g. a division); a
// missing row is created with the row's description, type and default. A run that is not
// among the variable's readers is a fault of the caller's list: std::logic_error.
std::string read(const RunVariable& v, Reader who, std::string_view suffix = {});

// How a value is kept in its settings field.
enum class Shape {
  AsRead,
  Trimmed,
  FirstCharacter,  // the first character only
  Cut,             // at most width characters
  Number,          // a number field: its value; a flag: not zero
  FirstIsS,        // a flag: the value starts with 'S' or 's'
};

// One field of a run's settings S and the variable that fills it.
template <class S>
struct Field {
  const RunVariable* variable;
  std::variant<std::string S::*, double S::*, int S::*, bool S::*> member;
  Shape shape = Shape::AsRead;
  std::size_t width = 0;
};

// The value as the field keeps it, for the field kinds below.
std::string shaped_text(std::string value, Shape shape, std::size_t width);
double shaped_number(const std::string& value);
bool shaped_flag(const std::string& value, Shape shape);

// Reads each field's variable in the list's order into s.
template <class S>
void fill(S& s, Reader who, std::span<const Field<S>> fields) {
  for (const Field<S>& f : fields) {
    const std::string v = read(*f.variable, who);
    if (auto p = std::get_if<std::string S::*>(&f.member))
      s.*(*p) = shaped_text(v, f.shape, f.width);
    else if (auto d = std::get_if<double S::*>(&f.member))
      s.*(*d) = shaped_number(v);
    else if (auto i = std::get_if<int S::*>(&f.member))
      s.*(*i) = static_cast<int>(shaped_number(v));
    else
      s.*(std::get<bool S::*>(f.member)) = shaped_flag(v, f.shape);
  }
}

}  // namespace shared
