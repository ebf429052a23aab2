/*
 * Edits the security of one procedure in a window and stores it in four tables. A Definition holds
 * the whole state: its names are filled from ZEF and the caller's lists, load() reads the stored
 * settings through the LEER functions, and save() writes them back in one transaction. The
 * window's controls are bound to a few editor variables; selecting a row copies its rule into
 * them, and accepting a control copies them back. Nothing reaches the tables before the save
 * button, and changing the group loads everything again.
 */
#include "suite/siblings/security_definition.h"

#include <map>

#include "platform/db/transaction.h"
#include "platform/rt/text.h"
#include "suite/siblings/security.h"
#include "suite/globals.h"
#include "suite/tables/security.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"

namespace {

using ui::ControlKind;
using ui::EventKind;

// The four things a definition can do to a control, as the option's values, and the
// two-character answers LEERSCC gives for them.
std::string action_of(const std::string& answer) {
  // An answer too short to hold both characters counts as no restriction.
  if (answer.size() < 2) return "0";
  // "1 " gives "1" (hide); "1D" or "1d" gives "2" (disable).
  if (answer[0] == '1') return answer[1] == 'D' || answer[1] == 'd' ? "2" : "1";
  // Whatever follows the 2 counts unless it is blank: "2D" gives "3", "2 " falls through to "0".
  if (answer[0] == '2' && answer[1] != ' ') return "3";
  return "0";
}
// The reverse of action_of for "1" to "3". For "0" save() deletes the row and does not come here.
std::string answer_of(const std::string& action) {
  if (action == "1") return "1 ";
  if (action == "2") return "1D";
  if (action == "3") return "2D";
  return "  ";
}
// The text for the list's second column; "0" shows as an empty cell.
const char* action_text(const std::string& action) {
  if (action == "1") return "Oculto";
  if (action == "2") return "Deshabilitado";
  if (action == "3") return "Deshabilitado al cambiar";
  return "";
}

// One control and its action, "0" to "3". "0" means no restriction and is stored as the absence of
// a ZSCC row.
struct ControlRule {
  std::string use;
  std::string action = "0";
};

// The restrictions of one field. The flags are ints because the window's check boxes are bound to
// them through a copy of this struct.
struct FieldRule {
  std::string use;
  std::string table;
  std::string prompt;
  int disable = 0, not_required = 0, required = 0, hide = 0, disable_on_change = 0;
  // A rule that restricts nothing, for which save() keeps no row. The field and table names don't
  // count.
  bool blank() const {
    return prompt.empty() && !disable && !not_required && !required && !hide && !disable_on_change;
  }
  // Joins the texts of the flags that are set: disable and required give "Deshabilitado,
  // Requerido". The prompt has its own column and is left out.
  std::string summary() const {
    std::string s;
    auto add = [&](int on, const char* what) {
      if (!on) return;
      if (!s.empty()) s += ", ";
      s += what;
    };
    add(disable, "Deshabilitado");
    add(not_required, "No requerido");
    add(required, "Requerido");
    add(hide, "Oculto");
    add(disable_on_change, "Deshabilitado al cambiar");
    return s;
  }
};

// Belongs to the table, not to a field: all fields of one table share the entry in
// Definition::tables, so a change made on one field's row holds for the others.
struct TableRule {
  int fields = 0;    // per-field security on
  int by_group = 0;  // per user group
};

struct Definition {
  std::string app, procedure, group;
  int control_security = 0;
  std::vector<ControlRule> controls;
  std::vector<FieldRule> fields;
  std::map<std::string, TableRule> tables;

  // The GRUPO part of a field's key: the current group when the table goes by group, else empty.
  // load() and save() both ask here, so they address the same row.
  std::string field_group(const std::string& table) const {
    auto it = tables.find(table);
    return it != tables.end() && it->second.by_group ? group : std::string();
  }

  // Needs app, procedure, group and the names in controls, fields and tables to be set. It
  // overwrites every setting, unsaved edits included.
  void load() {
    control_security = LEERSPR(app, procedure) == "1";
    for (ControlRule& c : controls) c.action = action_of(LEERSCC(app, procedure, c.use, group));
    // The tables come before the fields, because field_group() below depends on the by_group value
    // read here.
    for (auto& [table, rule] : tables) {
      const std::string fl = LEERSFL(table);
      // Index 18 is character 19 of the answer. LEERSFL gives 21 characters even without a row,
      // and its blanks turn both settings off.
      rule.fields = fl[18] == '1';
      // Any digit from 1 to 9 means per group.
      rule.by_group = fl[19] >= '1' && fl[19] <= '9';
    }
    for (FieldRule& f : fields) {
      const std::string fc = LEERSFC(f.table, f.use, field_group(f.table));
      // sub() counts from 1 here, unlike the indexes above. Clipping turns 20 blanks into an empty
      // prompt, which blank() relies on.
      f.prompt = rt::clip(rt::sub(fc, 1, 20));
      f.disable = rt::sub(fc, 21, 1) == "1";
      f.not_required = rt::sub(fc, 22, 1) == "1";
      f.required = rt::sub(fc, 23, 1) == "1";
      f.hide = rt::sub(fc, 24, 1) == "1";
      f.disable_on_change = rt::sub(fc, 25, 1) == "1";
    }
  }

  // Writes every row in one transaction; false with the reason.
  bool save(std::string& why) {
    // The commit at the end covers all four tables; a failure on the way returns before reaching
    // it.
    db::Transaction tx;
    // Takes the error texts from the table that failed and returns false, so that a caller can
    // report and leave in one statement.
    auto failed = [&](const db::TableAccess& t) {
      why = t.error() + " " + t.driver_error();
      return false;
    };
    db::Table<ZSPRRecord> spr;
    spr.clear();
    spr.APLICACION = app;
    spr.PROCEDIMIENTO = procedure;
    // Whether the row exists decides between put and add; the same pattern serves the other three
    // tables.
    const bool have_spr = spr.get(spr.ZSPRLLAVE);
    spr.SEGURIDAD = control_security ? "1" : "0";
    if (!(have_spr ? spr.put() : spr.add())) return failed(spr);

    db::Table<ZSCCRecord> scc;
    for (const ControlRule& c : controls) {
      scc.clear();
      scc.APLICACION = app;
      scc.PROCEDIMIENTO = procedure;
      // Upper-cased as LEERSCC does it, or the row would not be found again.
      scc.CONTROL = rt::upper(c.use);
      scc.GRUPO = group;
      const bool have = scc.get(scc.ZSCCLLAVE);
      // Back to no restriction: an existing row is deleted, and without one there is nothing to
      // do.
      if (c.action == "0") {
        if (have && !scc.del()) return failed(scc);
        continue;
      }
      scc.RESPUESTA = answer_of(c.action);
      if (!(have ? scc.put() : scc.add())) return failed(scc);
    }

    db::Table<ZSFLRecord> sfl;
    // Unlike controls and fields, a table gets its row even when both settings are off, with "0"
    // in each.
    for (const auto& [table, rule] : tables) {
      sfl.clear();
      sfl.TABLA = table;
      const bool have = sfl.get(sfl.ZSFLLLAVE);
      // CIERRA gets a value only in a new row. In an existing one just the two settings below are
      // assigned, as this window does not edit the rest.
      if (!have) sfl.CIERRA = "0";
      sfl.SEG_CAMPOS = rule.fields ? "1" : "0";
      sfl.POR_GRUPO = rule.by_group ? "1" : "0";
      if (!(have ? sfl.put() : sfl.add())) return failed(sfl);
    }

    db::Table<ZSFCRecord> sfc;
    for (const FieldRule& f : fields) {
      sfc.clear();
      sfc.TABLA = f.table;
      sfc.CAMPO = rt::upper(f.use);
      // The key follows the by_group setting: for group A it is A when set and empty when not. A
      // row under the other key is not touched.
      sfc.GRUPO = field_group(f.table);
      const bool have = sfc.get(sfc.ZSFCLLAVE);
      // An emptied rule removes its row, so the field reads back as unrestricted.
      if (f.blank()) {
        if (have && !sfc.del()) return failed(sfc);
        continue;
      }
      sfc.PROMPT = f.prompt;
      sfc.DESHABILITA = f.disable ? "1" : "0";
      sfc.NO_REQUERIDO = f.not_required ? "1" : "0";
      sfc.REQUERIDO = f.required ? "1" : "0";
      sfc.OCULTA = f.hide ? "1" : "0";
      sfc.DESHABILITA_CAMBIO = f.disable_on_change ? "1" : "0";
      if (!(have ? sfc.put() : sfc.add())) return failed(sfc);
    }
    // The writes may all have succeeded and the commit still fail, so its status is reported as
    // well.
    if (!tx.commit()) {
      why = tx.status().text + " " + tx.status().driver;
      return false;
    }
    return true;
  }
};

ui::Row row_of(std::vector<std::string> cells) {
  ui::Row r;
  for (std::string& c : cells) r.cells.push_back(ui::Cell{std::move(c), {}, 0});
  return r;
}

}  // namespace

// Works on its own copy of the group: one typed in the window is not written back to ZEF.
bool ZEF045(const std::vector<std::string>& control_list,
            const std::vector<zef55::FieldItem>& field_list) {
  Definition d;
  d.app = ZEF.APLICACION.text();
  d.procedure = ZEF.PROCESO.text();
  d.group = ZEF.GRUPO.text();
  // Blank names are skipped. The actions start at "0" until load() reads them.
  for (const std::string& c : control_list)
    if (!rt::trim(c).empty()) d.controls.push_back({rt::trim(c)});
  for (const zef55::FieldItem& f : field_list) {
    if (rt::trim(f.NOMBRECAMPO).empty()) continue;
    FieldRule r;
    r.use = rt::trim(f.NOMBRECAMPO);
    // Upper-cased so that "emp" and "EMP" share one entry in the tables map and one ZSFL row.
    r.table = rt::upper(rt::trim(f.ARCHIVO));
    d.fields.push_back(r);
    // Indexing the map creates the table's entry. load() and save() walk this map, so a table not
    // entered here would be neither read nor written.
    d.tables[r.table];
  }
  d.load();

  // The editors' variables.
  int control_row = d.controls.empty() ? 0 : 1;
  // Rows count from 1 and 0 means none, so the rule of a row is at field_row - 1.
  int field_row = d.fields.empty() ? 0 : 1;
  std::string action = "0";
  // Copies of the selected rule and its table's settings. The controls stay bound to these two
  // while the selection moves from row to row.
  FieldRule edit;
  TableRule table_edit;

  ui::Window w("ZEF045", "Definición de Seguridad - " + d.procedure);
  w.add(ControlKind::Prompt, "?GRUPO:PROMPT", "Grupo :");
  w.add(ControlKind::Entry, "?GRUPO").set_picture("@s20").use(d.group);
  // Bound straight to the definition, so it needs no handler in the loop below.
  w.add(ControlKind::Check, "?SEGURIDAD", "Seguridad por controles").use(d.control_security);
  w.add(ControlKind::Sheet, "?SHEET");
  w.add(ControlKind::Tab, "?TAB1", "Controles").set_parent("?SHEET");
  w.add(ControlKind::Tab, "?TAB2", "Campos").set_parent("?SHEET");

  ui::ListFormat cf;
  cf.columns = {{.heading = "Control", .width = 120, .picture = "@s41"},
                {.heading = "Seguridad", .width = 90, .picture = "@s30"}};
  w.add(ControlKind::List, "?CONTROLES").set_parent("?TAB1").set_format(cf).use(control_row);
  w.add(ControlKind::Option, "?ACCION", "Acción").set_parent("?TAB1").use(action);
  // The values must be those that action_of and answer_of use.
  const char* radios[][2] = {{"0", "Sin restricción"},
                             {"1", "Ocultar"},
                             {"2", "Deshabilitar"},
                             {"3", "Deshabilitar al cambiar"}};
  // Makes "?ACCION:1" to "?ACCION:4", which carry the values "0" to "3".
  for (int i = 0; i < 4; ++i)
    w.add(ControlKind::Radio, "?ACCION:" + std::to_string(i + 1), radios[i][1])
        .set_parent("?ACCION")
        .set_value(radios[i][0]);

  ui::ListFormat ff;
  ff.columns = {{.heading = "Campo", .width = 100, .picture = "@s41"},
                {.heading = "Tabla", .width = 40, .picture = "@s20"},
                {.heading = "Prompt", .width = 80, .picture = "@s20"},
                {.heading = "Restricciones", .width = 120, .picture = "@s80"}};
  w.add(ControlKind::List, "?CAMPOS").set_parent("?TAB2").set_format(ff).use(field_row);
  w.add(ControlKind::Prompt, "?PROMPT:PROMPT", "Prompt :").set_parent("?TAB2");
  w.add(ControlKind::Entry, "?PROMPT").set_parent("?TAB2").set_picture("@s20").use(edit.prompt);
  w.add(ControlKind::Check, "?DESHABILITA", "Deshabilitar").set_parent("?TAB2").use(edit.disable);
  w.add(ControlKind::Check, "?NO_REQUERIDO", "No requerido")
      .set_parent("?TAB2")
      .use(edit.not_required);
  w.add(ControlKind::Check, "?REQUERIDO", "Requerido").set_parent("?TAB2").use(edit.required);
  w.add(ControlKind::Check, "?OCULTA", "Ocultar").set_parent("?TAB2").use(edit.hide);
  w.add(ControlKind::Check, "?DESHABILITA_CAMBIO", "Deshabilitar al cambiar")
      .set_parent("?TAB2")
      .use(edit.disable_on_change);
  w.add(ControlKind::Check, "?SEG_CAMPOS", "Seguridad por campos en la tabla")
      .set_parent("?TAB2")
      .use(table_edit.fields);
  w.add(ControlKind::Check, "?POR_GRUPO", "Por grupo de usuario")
      .set_parent("?TAB2")
      .use(table_edit.by_group);
  w.add(ControlKind::Button, "?OK", "&Grabar").set_default(true);
  w.add(ControlKind::Button, "?Cancel", "Cancelar");

  auto control_rows = [&] {
    std::vector<ui::Row> rows;
    for (const ControlRule& c : d.controls) rows.push_back(row_of({c.use, action_text(c.action)}));
    w["?CONTROLES"].set_rows(rows);
  };
  auto field_rows = [&] {
    std::vector<ui::Row> rows;
    for (const FieldRule& f : d.fields)
      rows.push_back(row_of({f.use, f.table, f.prompt, f.summary()}));
    w["?CAMPOS"].set_rows(rows);
  };
  // Shows the selected control's action. With an empty list the option is disabled, as there is no
  // rule to change.
  auto pick_control = [&] {
    w["?ACCION"].set_disabled(control_row < 1);
    if (control_row >= 1) action = d.controls[control_row - 1].action;
  };
  // Fills both editors from the selected row, or disables their controls when there is none. The
  // table's settings come from the map, so they include changes made on another field of that
  // table.
  auto pick_field = [&] {
    for (const char* c : {"?PROMPT", "?DESHABILITA", "?NO_REQUERIDO", "?REQUERIDO", "?OCULTA",
                          "?DESHABILITA_CAMBIO", "?SEG_CAMPOS", "?POR_GRUPO"})
      w[c].set_disabled(field_row < 1);
    if (field_row < 1) return;
    edit = d.fields[field_row - 1];
    table_edit = d.tables[edit.table];
  };
  // The rows are set before the selection, and the editors are filled before the window is shown.
  auto refresh = [&] {
    control_rows();
    field_rows();
    w["?CONTROLES"].set_selected(control_row);
    w["?CAMPOS"].set_selected(field_row);
    pick_control();
    pick_field();
    w.display();
  };
  refresh();

  bool saved = false;
  w.open();
  while (auto ev = w.accept()) {
    if (ev->is(EventKind::Accepted, "?GRUPO")) {
      // The rules are stored per group, so a new group replaces what the window shows; edits not
      // yet saved are lost.
      d.group = rt::trim(d.group);
      d.load();
      refresh();
    } else if (ev->is(EventKind::NewSelection, "?CONTROLES")) {
      pick_control();
    } else if (ev->is(EventKind::Accepted, "?ACCION") && control_row >= 1) {
      // The change goes into the definition at once, and just this row of the list is set again.
      d.controls[control_row - 1].action = action;
      w["?CONTROLES"].set_row(control_row,
                              row_of({d.controls[control_row - 1].use, action_text(action)}));
    } else if (ev->is(EventKind::NewSelection, "?CAMPOS")) {
      pick_field();
    } else if (ev->kind == EventKind::Accepted && field_row >= 1 &&
               (ev->on("?PROMPT") || ev->on("?DESHABILITA") || ev->on("?NO_REQUERIDO") ||
                ev->on("?REQUERIDO") || ev->on("?OCULTA") || ev->on("?DESHABILITA_CAMBIO") ||
                ev->on("?SEG_CAMPOS") || ev->on("?POR_GRUPO"))) {
      // One branch serves all eight controls: whichever was accepted, the whole editor is copied
      // back.
      FieldRule& f = d.fields[field_row - 1];
      // A prompt of blanks becomes empty, so that blank() can see the rule as having none.
      edit.prompt = rt::clip(edit.prompt);
      f.prompt = edit.prompt;
      f.disable = edit.disable;
      f.not_required = edit.not_required;
      f.required = edit.required;
      f.hide = edit.hide;
      f.disable_on_change = edit.disable_on_change;
      // Stored under the table's name, so it holds for each field of that table.
      d.tables[f.table] = table_edit;
      w["?CAMPOS"].set_row(field_row, row_of({f.use, f.table, f.prompt, f.summary()}));
    } else if (ev->is(EventKind::Accepted, "?OK")) {
      w.update();
      std::string why;
      // The window closes only after a successful save; on failure it stays open with the edits
      // for another try.
      if (d.save(why)) {
        saved = true;
        w.close();
      } else {
        ui::message("No se pudo grabar la seguridad: " + why, "Error", ui::Icon::Hand);
      }
    } else if (ev->is(EventKind::Accepted, "?Cancel")) {
      w.close();
    }
  }
  return saved;
}
