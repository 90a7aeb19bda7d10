#pragma once
// What the game keeps for the whole process, beyond every scene load: the static fields of its
// classes (the scene singletons' `instance`, the game manager's counters, the remembered stage
// choices, the ad manager's switches, the sound switches) and its once-per-run memories of what
// it already said in the log.
//
// ResetGameStatics puts every one of them back as a fresh start of the program finds them, and
// is called only while no engine runs. The test program runs it before every test and in every
// new test world, so that no test sees what an earlier one left; a benchmark that plays one
// game after another runs it before each.

namespace br {

void ResetGameStatics();

}  // namespace br
