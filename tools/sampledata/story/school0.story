# School 0's first chapter (mission 0): a talk between two speakers, a name override, a glossary
# term, music, fades, a camera stream, an eased camera move, a puff of smoke on the senior's head, a
# demo picture in place of the field over the newcomer's answer and a wipe. Speaker 0 is the player's
# character, speaker 5 the senior student: both stand on the field, idle, the senior (holding his
# staff) waves and walks over, the newcomer turns to follow; the light changes as they leave.
part 0 0 0 0
screen 1 0
background 411 0
appear 0 0
appear 5 1
face 5 0 0
motion 0 0 0
motion 5 0 0
model 5 0 0
turn 5 -30 0 0
camera_stream 0
music bgmstory_01 0
screen 2 30
glossary 1
say 0 s00_001 Morning. The first day at the dojo starts now.
speaker_name 5 3
motion 5 1 0
effect 1 0 0 5
say 5 s00_002 Who are you? I have not seen you here before.
sound se_gate__01 0 0
background 411 1
background 381 0
say 0 s00_003 I am new. They told me to find the master.
background 0 1
background 411 0
speaker_name 5 0
motion 5 2 0
motion_wait 5 2 20
turn 0 30 5 10
wait 10
ease 40 0.3 0.3
camera_pos 0.5 1.5 3.2
camera_rot -6 10 0
motion 5 0 0
say 5 s00_004 Then follow me, and try to keep up.
light 10
screen 9 0
wait 40
screen 15 0
screen 1 30
wait 15
music bgmstory_01 1

# The interlude inside mission 0 (its kind-2 record, chapter 1): the senior calls out once, then play
# goes on.
part 1 0 0 2
appear 5 1
camera_pos 1 1.5 3.2
camera_rot -6 0 0
motion 5 1 0
screen 2 20
say 5 s00_005 Not bad for a first day. Keep your guard up.
screen 1 20
wait 10
