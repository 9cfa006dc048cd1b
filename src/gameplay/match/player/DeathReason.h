/*
 * Lists the causes that `DeathOptions` can carry, with `none` standing for a death that names no
 * cause. No enumerator sets a value, so each takes its number from its place: `none` is 0,
 * `time_out` is 1, and an insertion shifts those after it.
 */
#pragma once

namespace Corvel {

/// Why a player died. Analytics report these names as they are spelled here.
enum class DeathReason {
    none,
    time_out,
    hit_own_trail,
    hit_trail,
    zone_cut,
    kill_while_revive,
    fire_tower,
    freeze_tower,
    colorpump_tower,
    instant_win,
    paint_mines_power,
    shock_field_power,
    shock_wave_power,
    paint_circle_power,
    fire_tail_power,
    flame_thrower_power,
    paint_throw_power,
    paint_bowling_power,
    electric_terrain_power,
    paint_cone_power,
    electric_field_power,
    static_electric_field_power,
    muddy_terrain_power,
    tesla_tower_power,
    firecrackers_power,
    bomb_power,
    fire_bomb_power,
    paint_eraser_bomb_power,
    fire_meteorites_rain_power,
    lava_splatter_power,
    fire_wave_power,
    inferno_power,
    jumping_ramp,
    tunnel
};

} // namespace Corvel
