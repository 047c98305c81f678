// Every sound the game plays, each as a function that synthesises it from scratch. The functions
// are pure: the same call always gives the same samples.
#pragma once

#include "sound.hpp"

namespace soundgen {

Sound buttonPop();
Sound clawButtonClack();
Sound goodAlertTwoNotes();
Sound goodAlertArpeggio();
Sound clawDetach();
Sound clawRelease();
Sound coinGrab();
Sound waterDrop();
Sound waterDripSmall();
Sound crowdCheer(std::uint64_t seed, double seconds, bool whistles);
Sound failBuzzer();
Sound motorHumLoop();
Sound pluck();
Sound prizeCaught();
Sound tap();
Sound wheelRatchet();
Sound winFanfare(int variant); // 1 to 4
Sound winnerEgg();
Sound loseAww();
Sound bumper(int variant); // 1 to 4; 3 is also the flipper's hit
Sound plinkoLoop();
Sound pinballShoot();
Sound gameOver();
Sound menuMusic();

// Looped material: rotates a periodic buffer so it starts at a rising zero crossing, so that both
// ends sit at (almost) zero while the wrap stays exactly as continuous as any other point.
void startAtZeroCrossing(Buffer& loop);

} // namespace soundgen
