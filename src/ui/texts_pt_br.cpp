/*
 * Brazilian Portuguese values for the widget layer's own texts.
 */
#include "ui/texts.h"

namespace oru::ui::texts {

const wchar_t* const kUnexpectedError = L"Erro inesperado.";
const wchar_t* const kComputer = L"Computador";

}  // namespace oru::ui::texts
