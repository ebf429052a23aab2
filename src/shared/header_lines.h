#pragma once
// Which lines belong to a settlement header: those with the header's number (CNS_LQE), employee
// and retirement date. Every statement on a header's lines (lists, deletions, moves, the
// distribution) takes its condition from here, so all of them select the same rows.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/table.h"
#include "platform/rt/date.h"
#include "shared/lqd.h"
#include "shared/lqe.h"

namespace shared {

// Sets the three columns that tie a line to its header.
void tie_to_header(LQDRecord& lqd, const LQERecord& lqe);
// True when the line carries the header's number, employee and retirement date.
bool belongs_to(const LQDRecord& lqd, const LQERecord& lqe);

// " LQD.EMPLEADO = 'E' AND  LQD.CNS_LQE  = n AND  LQD.F_RETIRO = 'd'": the condition on LQD of
// the lines of a header, the date written with `date_picture` (the suite's Sys:FormatFecha);
// " LQD.F_RETIRO IS NULL" for a header without a retirement date.
std::string header_lines_condition(std::string_view employee, int32_t cns, rt::Date retired,
                                   std::string_view date_picture);
std::string header_lines_condition(const LQERecord& lqe, std::string_view date_picture);

// The condition on LQD of the lines of a set of headers, given by their employees and numbers,
// each line tied to its own header in LQE: " LQD.EMPLEADO IN ('E1','E2') AND  LQD.CNS_LQE IN
// (1,2) AND  EXISTS (SELECT 1 FROM LQE WHERE LQE.CNS = LQD.CNS_LQE AND ...)". Read through the
// line key, for statements on the lines of many headers at once.
std::string lines_of_headers_condition(const std::vector<std::string>& employees,
                                       const std::vector<int32_t>& numbers);

// " SELECT * FROM LQD WHERE " and the condition of the header's lines.
std::string lines_of_header_sql(const LQERecord& lqe, std::string_view date_picture);

// The lines the header holds (belongs_to; with computed_only, those not typed by hand),
// counted without the condition's literals; -1 with the failure when they cannot be read.
long long held_lines(const LQERecord& header, db::Status* failure = nullptr,
                     bool computed_only = false);

// The statements on the lines of a header. Each returns false with the status when the
// database refuses it or when it reaches fewer lines than the header holds; the caller holds
// the transaction and writes the header in it.
bool delete_header_lines(const LQERecord& header, std::string_view date_picture,
                         db::Status* failure = nullptr);
// The lines of `before` take the employee and retirement date of `after`.
bool move_header_lines(const LQERecord& before, const LQERecord& after,
                       std::string_view date_picture, db::Status* failure = nullptr);

// The lines of the header take the assignments (" LQD.DPTO = 'D2', LQD.CCOSTO= 'C9'").
bool update_header_lines(const LQERecord& header, std::string_view assignments,
                         std::string_view date_picture, db::Status* failure = nullptr);

}  // namespace shared
