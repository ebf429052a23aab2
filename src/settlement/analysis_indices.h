#pragma once
// The twelve analysis indices of an accounting line, always in this order, and which of them
// an account (CUI) or an imputation (IPFR) keeps. The indices kept are the names of its rows,
// upper-cased and joined with no separator; a value is kept when its name occurs anywhere in
// that text (a required "SUBGRUPO" also keeps Grupo), and a blank text keeps none.
//
//   IndexValues v = {...};                                  // in kIndexNames order
//   const std::string kept = account_indices(ctx, company, account);
//   prune(v, kept);
#include <array>
#include <string>
#include <string_view>

#include "settlement/step_context.h"

namespace posting {

inline constexpr std::array<const char*, 12> kIndexNames = {
    "Ubicacion", "Tercero",  "Ccosto",  "Area",     "Depto",    "Grupo",
    "SubGrupo",  "Producto", "Seccion", "Sucursal", "Proyecto", "Nivel"};

using IndexValues = std::array<std::string, 12>;

// Whether the index of kIndexNames[i] occurs in the joined names.
bool index_named(std::string_view joined, size_t i);
// Blanks every value whose index the joined names do not keep (all of them when blank).
void prune(IndexValues& values, std::string_view joined);

// The indices the account requires: its CUI rows of the company, by CUI.INDICE. Blank when
// it has none; false when the statement failed.
bool account_indices(settlement::StepContext& ctx, std::string_view company,
                     std::string_view account, std::string& joined);

// The indices the imputation requires: its IPFR rows of the company, by IPFR.INDICE. Blank
// when it has none; false when the statement failed.
bool imputation_indices(settlement::StepContext& ctx, std::string_view company,
                        std::string_view imputation, std::string& joined);

// The indices an instalment of the imputation carries: with the payables kind (Daca:TpNativa)
// 'G' or 'X' all of them; otherwise those of its IPFR rows. False when the statement failed.
bool index_rule(settlement::StepContext& ctx, std::string_view tp_nativa, std::string_view company,
                std::string_view imputation, IndexValues& values);

}  // namespace posting
