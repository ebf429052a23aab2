#pragma once
// The reversal's windows: the browse of posted settlements, from which one is reversed, and
// the browse of the settlements a reversal has returned to pending.

void Wnld_BrwLqeDEV();
void Wnld_SlcLqeDEV();

namespace reversal {

void register_procedures();

}  // namespace reversal
