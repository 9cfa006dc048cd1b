#pragma once

namespace Corvel::Server {

class Router;

// Each adds the methods that the game calls; the protocol's other methods stay unimplemented.

void AddSessionService(Router& router);
void AddAccountService(Router& router);
void AddPushService(Router& router);
void AddStorageService(Router& router);
void AddSyncedStorageService(Router& router);
void AddProfileService(Router& router);
void AddFriendsService(Router& router);
void AddRoomInvitesService(Router& router);
void AddLeaderboardService(Router& router);

} // namespace Corvel::Server
