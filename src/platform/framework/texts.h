#pragma once
// The framework's own texts: what an update form says when a write fails, when a deletion
// needs confirming, when a required field is blank.
#include <string>
#include <string_view>

#include "platform/db/table.h"

namespace fw {

// The question before a form deletes its row (Yes deletes).
inline constexpr std::string_view kDeleteQuestion = "¿Está seguro de borrar este registro?";
inline constexpr std::string_view kDeleteCaption = "Confirmar Borrado";
inline constexpr std::string_view kRequiredText = "Este dato es obligatorio.";
inline constexpr std::string_view kReviseCaption = "Revise";
inline constexpr std::string_view kDuplicateCaption = "Registro Duplicado";
inline constexpr std::string_view kWriteCaption = "Error al Grabar";

// The message of a failed add (request 1), change (2) or delete (3) on a table, from its
// status: a duplicate key is told apart from every other failure, and the engine's own text
// follows when it gave one.
std::string WriteFailureText(int request, const db::Status& status);
// The caption that goes with it.
std::string_view WriteFailureCaption(const db::Status& status);
// A change or deletion whose row is no longer in the table.
std::string RowGoneText(std::string_view table);

}  // namespace fw
