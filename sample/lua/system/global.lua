-- The first script that the client runs: what every other script may take for granted.

SceneObject = Engine.SceneObject
Vector2 = Engine.Vector2
Vector3 = Engine.Vector3
Quaternion = Engine.Quaternion
Color = Engine.Color
Time = Engine.Time

Frame = require "system/frame"
