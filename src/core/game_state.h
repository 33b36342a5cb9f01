// The game manager's state changes, raised through GameManager::OnGameStateChanged.
#pragma once

enum class GameState { Start = 0, Done = 1, Restart = 2, Fail = 3, Next = 4 };
