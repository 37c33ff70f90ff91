#pragma once
// What a child does on a table game's row: taps the marker over a field,
// types the number on the pop-up keypad and confirms, then waits for the
// pop-up to go, as the next marker opens nothing while it fades out. The
// one-time hints that cover the keypad's keys are closed first.

#include <string>
#include <vector>

#include "games/step_table.h"
#include "tests/support/autoplayer.h"

namespace testing_support {

// Fills field k of the current row with `number`; the driver's answer.
nlohmann::json fillRowField(const sumaventura::StepTable& game, int k, int number, const DriverCommand& command);
// Fills the fields from `first` on with `numbers`, each only where it does
// not already hold its number: after a wrong row a child mends the wrong
// field, since every confirmation in a full row judges it again.
nlohmann::json fillRow(const sumaventura::StepTable& game, int first, const std::vector<int>& numbers,
                       const DriverCommand& command);
// Frames until no slide runs and no pop-up keypad is open.
void waitForRow(const sumaventura::StepTable& game, const DriverCommand& command);

}  // namespace testing_support
