#pragma once
// Field tables of the remote values document: one per record shape. They drive reading, linting and
// dumping, so the keys exist in exactly one place.

#include "platform/json/field_table.h"
#include "remote_config/remote_values_load.h"

namespace lancer::remote_config {

const json::FieldTable<RemoteValuesLoad>& RemoteValuesLoadTable();

// The shapes, for tools that check values by record kind.
const json::FieldTable<PlacementSwitch>& PlacementSwitchTable();
const json::FieldTable<BannerPlacement>& BannerPlacementTable();
const json::FieldTable<SquareBannerPlacement>& SquareBannerPlacementTable();
const json::FieldTable<InterstitialPlacement>& InterstitialPlacementTable();
const json::FieldTable<AdBreakInterstitial>& AdBreakInterstitialTable();
const json::FieldTable<MaxIds>& MaxIdsTable();

}  // namespace lancer::remote_config
