#pragma once
// The stored-procedure posting that the posting and the reversal share: the call of the
// procedure that a user variable names (CCNIF:StoreMCP), the count of the closings it records
// in PCID and the lines of the voucher text file for each voucher it made.
#include <string>
#include <string_view>
#include <vector>

#include "settlement/step_context.h"
#include "shared/voucher_file.h"
#include "suite/tables/accounting.h"

namespace posting {

// The statement the engine setting (Kllg:Motor) names: "EXEC name a,b,..." for "MSSQL", else
// "CALL name (a,b,...)", its values written as literals (for the log: the call binds them).
std::string store_statement(std::string_view motor, std::string_view name,
                            const std::vector<std::string>& args);
// The call of the procedure name with its fourteen arguments, in their order (trimmed). The
// name comes from a user variable, so only a plain name is called, and the values are bound
// to the call, never written into its text. False, after the error's line, when it failed.
bool call_store(settlement::StepContext& ctx, std::string_view motor, std::string_view name,
                const std::vector<std::string>& args);

// The count of the closings the procedure recorded for a payroll period (BUSCARPCID).
std::string pcid_count_statement(std::string_view tipo_nom, std::string_view clase_nom,
                                 std::string_view ano, std::string_view mes, std::string_view prd);
// The nine lines of the voucher text file for a voucher the procedure made (VALIDAMCP;
// nomina: payroll type and class, periodo: year, month and period); false when a line was not
// written: the file's error says why.
bool procedure_voucher_lines(shared::VoucherFile& det, const MCPRecord& mcp,
                             std::string_view nomina, std::string_view periodo);

}  // namespace posting
