#pragma once

// Which of the two eyes.
enum class EyeSide { Left, Right };
