/*
 * Names which of the two eyes a call is about.
 */
#pragma once

enum class EyeSide { Left, Right };
