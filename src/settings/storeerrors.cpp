/*
 * Builds the StoreError for each kind of store failure, with a Japanese message naming the value
 * or section; a detail, where given, stays out of that message.
 */
#include "settings/storeerrors.h"

StoreError valueTypeError(const std::string &valueName)
{
    return StoreError("'" + valueName + "' のデータ型が不正です");
}

StoreError valueFetchError(const std::string &valueName)
{
    return StoreError("'" + valueName + "' の取得に失敗しました");
}

StoreError sectionCreateError(const std::string &sectionName, std::string detail)
{
    return StoreError("キー " + sectionName + " の作成に失敗しました", std::move(detail));
}

StoreError valueSetError(const std::string &valueName, std::string detail)
{
    return StoreError("'" + valueName + "' の設定に失敗しました", std::move(detail));
}
