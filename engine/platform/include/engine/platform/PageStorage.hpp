#pragma once
// The browser's storage, for the page's build: the documents folder is a copy in memory of the
// page's IndexedDB store, which web/pre.js keeps (read in before main, written back after every
// save, one page per store through the browser's locks). This connects it to the runtime:
//  - a save tells the page to write the folder back (Platform::documentsWritten);
//  - whether another tab holds the store (Platform::claimDocuments), and taking it over from
//    that tab, which reloads the folder from the store first (Platform::takeOverDocuments);
//  - what the page reports, as "system" events on the bus: "storageProblem" (field "reason", a
//    sentence for the player) when the store refuses a write, and "documentsTakenAway" when
//    another tab took the store over.
// Elsewhere it does nothing.

namespace engine {
class Runtime;
}

namespace engine::platform {

void installPageStorage(Runtime& runtime);

} // namespace engine::platform
