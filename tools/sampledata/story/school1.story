# School 1's first chapter (mission 41): novel pages with every tag, both page-wait markers, and a
# page in line mode; the second page holds a glossary term.
part 0 0 1 0
screen 1 0
music bgmrain_01 0
screen 2 30
say 0 s41_001 <f_al><v_s41_001>The rain had not stopped for three days.<w_30> The gate stood open.[▽]<s_se_gate>Someone waited under the arch.<e_rain_drops>[◇]
window 1
glossary 2
say 0 s41_002 <f_ac><b_bgmnight><v_s41_002>A lantern swung in the wind.[▽]<t_se_gate>"You are late," she said.[◇]
window 1
text_mode 1
say 0 s41_003 <v_s41_003>The school slept.\nOnly the rain spoke.\n
text_mode 0
window 0
screen 1 30
wait 15
