#pragma once

#include "settings/settingsstore.h"

#include <string>

// The store's user-facing failures, each naming the value or section concerned.
StoreError valueTypeError(const std::string &valueName);
StoreError valueFetchError(const std::string &valueName);
StoreError sectionCreateError(const std::string &sectionName, std::string detail = {});
StoreError valueSetError(const std::string &valueName, std::string detail = {});
