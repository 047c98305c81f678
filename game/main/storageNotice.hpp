#pragma once
// What the player is told about the player record, in the game's own look: a card above every
// scene (in the runtime's overlay) with a title, a plain sentence and a button.
//  - "progress_not_saved" (field "reason", from the store) or the platform's "system" event
//    "storageProblem" (the browser's storage refused a write): progress cannot be saved, and
//    why; told once a run, closed by its button while the game plays on.
//  - "export_progress_hit", "import_progress_hit" (the gallery's buttons): the player's own copy
//    of the record, "prize-egg-arcade-progress.json", written (or downloaded) and read back (or
//    picked); a copy that is refused, or would lose progress, is told or asked about first.
//  - the record in use by another copy of the game (a window, a tab): the game waits behind the
//    card until the player takes over with its button, then starts again at the menu.

namespace game::storageNotice {

// Listens for the events above for the whole run; shows the in-use card when the record is
// held by another copy. Called by start-up once the store has claimed the record.
void initialize();
// The card for the record in use; shown too when the platform reports "documentsTakenAway"
// (the browser's other tab took the record over).
void showInUse();
// Whether a card is up, and which ("not_saved", "in_use"), for tests.
bool shown();

} // namespace game::storageNotice
