#pragma once
// The suite's globals (GLO:) and the framework's (ZEF:): one copy for the whole process.
// Code writes GLO.COMPANIA and ZEF.USUARIO; platform code reaches the suite part of GLO
// through suite::glo().
#include <cstdint>
#include <string>

#include "platform/queue/queue.h"
#include "platform/rt/date.h"
#include "suite/global.h"

namespace suite {

// A row of the classification criteria GLO:QCL. The queue's sort key LLAVE is CNS1
// followed by CLA2.
struct QclEntry {
  int32_t CNS = 0;        // priority; 0 = not chosen
  std::string CLASIFICA;  // label, up to 60
  std::string DESDE;      // bounds, up to 20 each
  std::string HASTA;
  std::string CAMPO;  // the column(s), up to 40
  int32_t CNS1 = 0;   // copy of the priority
  std::string CLA2;   // copy of the label, exactly 20, blank-padded
  uint8_t IND_CIA = 0;
  std::string PROMPT;  // exactly 40, blank-padded
  uint8_t ESTRUCTURA = 0;
};

// LLAVE: the order the criteria queue is kept in.
inline q::Order<QclEntry> qcl_llave() {
  return {&QclEntry::CNS1, &QclEntry::CLA2};
}

// A row of GLO:QTX: one item of a list split by O_BUSCAGR.
struct QtxEntry {
  std::string TEXTO;
};

// A row of GLO:QDTUP: parent index, parent value, child index, child value (up to 30 each).
struct QdtupEntry {
  std::string INDICEPAPA;
  std::string CODIGOPAPA;
  std::string INDICEHIJO;
  std::string CODIGOHIJO;
};

// A row of GLO:QVSV: a user variable as O_LLENACOLAVSV lists it for a process's window.
struct QvsvEntry {
  uint8_t CHG = 0;
  std::string IDVARIABLE;  // up to 50
  std::string RELACION;    // 2
  std::string ARGUMENTO;   // 20
  std::string DESCRIPCION;
  std::string TP_VARIABLE;  // 12
  std::string DATO;
  std::string DATO_DF;
  std::string PROCESO;
  int32_t PRIORIDAD = 0;
  int32_t CNSVSV = 0;
};

// The suite's shared group GLO:QVARIA; the module reads only its number.
struct SharedGroup {
  Global<int32_t> NUMERO;
};

struct Globals {
  Globals() = default;
  Globals(const Globals&) = delete;
  Globals& operator=(const Globals&) = delete;
  virtual ~Globals() = default;

  // Company and user.
  GlobalText COMPANIA{20};
  GlobalText CIAUSR{20};
  GlobalText USUARIO{30};
  GlobalText IDSEDE{5};  // the user's site
  // The engine's text concatenation operator and the suite's date picture.
  GlobalText DRIVERPEGAR{20, "||"};
  GlobalText FORMATFECHA{20, "@D12"};
  // Shipment and module of the procedure started last.
  GlobalText ENVIO{2};
  GlobalText MODULO{8};
  GlobalText IND_CONVENIO{5};
  GlobalText BOTON{10};
  // Payroll and period in context.
  GlobalText TIPO_NOM{4};
  GlobalText CLASE_NOM{4};
  GlobalText ANO{4};
  GlobalText MES{2};
  GlobalText PRD{2};
  // Structure.
  GlobalText INDICE{20};
  GlobalText TRCINDICECIA{20};
  GlobalText CIA_TRC{20};
  Global<int32_t> ACTIVAEMPRESTRUC;
  GlobalText TIPOPLT{20};
  // SQL condition and order built from the criteria, the self-service condition, and the
  // extra condition handed to a select list.
  GlobalText FILTRADO{10039};
  GlobalText ORDEN{10039};
  GlobalText FILTRO_SELF{2047};
  GlobalText FILTRO_OTRO{2047};
  // Report group break.
  GlobalText CAMRPMTO{255};
  GlobalText RPMTO{255};
  GlobalText DESCPMTO{255};
  GlobalText STRING99{20};
  // The selection handed to a print format: scope, state code and retirement day number.
  GlobalText STRING{250};
  // The user's group, the suite's payroll period, and the prefix of the payable numbers.
  GlobalText GRUPO{20};
  GlobalText PERIODO{2};
  GlobalText PREFIJOCNS{20};
  // Progress of a long process, 0 to 100.
  Global<int32_t> TREG;
  SharedGroup QVARIA;
  // Queues.
  q::Queue<QclEntry> QCL;
  q::Queue<QtxEntry> QTX;
  q::Queue<QdtupEntry> QDTUP;
  q::Queue<QvsvEntry> QVSV;
};

// The object bound at start-up (the module's GLO binds itself when it is constructed);
// without one, a default that the platform owns.
Globals& glo();
void bind_glo(Globals* g);

// ZEF:SELFSV: the self-service descriptor handed to O_VERSELFSV. Its first field holds a
// table code (or an employee), the third a concept.
struct SelfService {
  GlobalText ARCHIVO{20};
  GlobalText CODIGO{20};
  GlobalText CONCEPTO{20};
  void clear() {
    ARCHIVO.clear();
    CODIGO.clear();
    CONCEPTO.clear();
  }
};

struct Framework {
  Framework() = default;
  Framework(const Framework&) = delete;
  Framework& operator=(const Framework&) = delete;

  GlobalText USUARIO{30};
  GlobalText APLICACION{20};
  GlobalText GRUPO{20};
  GlobalText CNFOPCION{20};
  GlobalText PROCESO{100};
  GlobalText PROCESO_WEB{255};
  Global<int32_t> ID_WEB;  // the number of the web request at hand
  GlobalText OCULTAARBOL{10};
  // The user's rights for the procedure O_VERIFI answered last.
  Global<uint8_t> A_ADI;
  Global<uint8_t> A_MOD;
  Global<uint8_t> A_BOR;
  Global<uint8_t> A_VERONLY;
  SelfService SELFSV;
  // The output dialog's choice (O_GETDEV) for the report that runs next.
  GlobalText DESTINO{30};   // a printer, "Disco", "Archivo", "MetaFile" or "Email"
  GlobalText TMPFILE{255};  // the output folder and the base file name (60 at most)
  GlobalText GENPRINT{30};  // the printer device for "Disco"
  GlobalText SAVPRINTER{30};
  GlobalText LOGO{255};
  Global<int16_t> NCOPIAS{1};
  Global<uint8_t> SLCFONT;  // non-zero: the font below on every control
  GlobalText TYPEFACE{20};
  Global<int32_t> FONTSIZE{8};
  Global<int32_t> FONTCOLOR;  // 0x00BBGGRR
  Global<int32_t> FONTSTYLE{400};
  Global<uint8_t> LANDSCAPE;

  // ZEF:PROCESO_WEB names the web process ("Kweb.exe", compared clipped and upper-cased).
  bool web_mode() const;
  // A_ADI + A_MOD + A_BOR + A_VERONLY.
  int rights_sum() const;
};

extern Framework ZEF;

}  // namespace suite

using suite::ZEF;
