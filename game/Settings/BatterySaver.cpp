/*
 * Reads and writes one stored switch through a short-lived sbool made for each call.
 */
#include "game/Settings/BatterySaver.h"

#include "game/Quillmark/Libs/Saves/Variables/sbool.h"

namespace {

Quillmark::Saves::Variables::sbool Flag() { return {BatterySaver::Key, false}; }

}  // namespace

bool BatterySaver::On() { return Flag().Value(); }

void BatterySaver::Set(bool on) { Flag().Value(on); }
