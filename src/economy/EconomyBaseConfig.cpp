/*
 * Supplies the default table of rewards and costs as JSON text, which `EconomyController` parses
 * and lays over its own table by id.
 */
#include "economy/EconomyBaseConfig.h"

namespace Corvel {
namespace {

// The short keys are those named in `CurrencyAmountConfig`, and `T` and `C` hold the numeric enum
// values, so renumbering either enum changes what these entries mean. The table is accepted or
// rejected as a whole: one entry that fails `FindFault`, for example with `R` below 1, discards
// all of them. `Mi` and `Ma` cap the formulas: `ge_52` gives 15, 30 and 60 for a `reviveCount` of
// 2, 3 and 4, but 100 instead of 120 for 5.
constexpr const char* DefaultAmounts = R"json({
"co_start":{"T":0,"C":1,"Q":6000,"R":1},
"co_mission_claim":{"T":1,"C":1,"Mi":150,"Ma":900,"R":50},
"ge_37":{"T":0,"C":2,"Q":2,"R":1},
"co_53":{"T":0,"C":1,"Q":75000,"R":1},
"co_54":{"T":0,"C":1,"Q":225000,"R":1},
"ge_38":{"T":0,"C":2,"Q":900,"R":1},
"co_55":{"T":0,"C":1,"Q":1500,"R":1},
"co_56":{"T":0,"C":1,"Q":1400,"R":1},
"ge_39":{"T":0,"C":2,"Q":320,"R":1},
"ge_40":{"T":0,"C":2,"Q":110,"R":1},
"co_57":{"T":0,"C":1,"Q":22000,"R":1},
"co_58":{"T":0,"C":1,"Q":70000,"R":1},
"ge_41":{"T":0,"C":2,"Q":1100,"R":1},
"co_cori_0":{"T":0,"C":1,"Q":1780,"R":1},
"co_cori_1":{"T":0,"C":1,"Q":2700,"R":1},
"co_cori_2":{"T":0,"C":1,"Q":4350,"R":1},
"co_cori_3":{"T":0,"C":1,"Q":6450,"R":1},
"ge_49":{"T":0,"C":2,"Q":400,"R":1},
"ge_50":{"T":0,"C":2,"Q":220,"R":1},
"ge_51":{"T":2,"C":2,"Mi":20,"Ma":200,"R":5,"F":"10*classicSkinsOwned"},
"co_71":{"T":0,"C":1,"Q":6000,"R":1},
"co_72":{"T":0,"C":1,"Q":8000,"R":1},
"co_73":{"T":0,"C":1,"Q":14000,"R":1},
"co_74":{"T":0,"C":1,"Q":24000,"R":1},
"co_75":{"T":0,"C":1,"Q":32000,"R":1},
"co_76":{"T":0,"C":1,"Q":56000,"R":1},
"co_77":{"T":2,"C":1,"Mi":1,"Ma":999999,"R":1,"F":"2000+500*classicSkinsOwned"},
"ge_52":{"T":2,"C":2,"Mi":15,"Ma":100,"R":5,"F":"15*(Pow(2,reviveCount-2))"},
"co_79":{"T":0,"C":1,"Q":7,"R":1},
"ge_53":{"T":0,"C":2,"Q":35,"R":1},
"ge_54":{"T":2,"C":2,"Mi":20,"Ma":200,"R":5,"F":"5*classicSkinsOwned"},
"co_80":{"T":2,"C":1,"Mi":100000,"Ma":999999,"R":1000,"F":"1000*(200*classicSkinsOwned/(classicSkinsOwned+8))"},
"co_81":{"T":2,"C":1,"Mi":1000,"Ma":999999,"R":1000,"F":"1000*(100*classicSkinsOwned/(classicSkinsOwned+8))"}
})json";

} // namespace

EconomyBaseConfig::EconomyBaseConfig() : CurrencyAmountJson(DefaultAmounts) {}

} // namespace Corvel
