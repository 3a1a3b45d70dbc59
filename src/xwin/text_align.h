#pragma once

// A single line takes Justified as Left.
enum class eTextAlign { Left, Centre, Right, Justified };
