set terminal pngcairo size 1200,900 font 'DejaVu Sans,11'
set output 'curve.png'
set datafile separator ','
set key outside right
set grid
set multiplot layout 2,1
set title 'Wins by level'
set ylabel 'win %'
set yrange [0:105]
set xlabel 'level'
set key autotitle columnhead
plot 'levels.csv' every 3::0 using 1:($5) with linespoints title 'human', 'levels.csv' every 3::1 using 1:($5) with linespoints title 'expert', 'levels.csv' every 3::2 using 1:($5) with linespoints title 'random'
set title 'Median length of won levels'
set ylabel 'game seconds'
set yrange [0:*]
plot 'levels.csv' every 3::0 using 1:($9 > 0 ? $9 : 1/0) with linespoints title 'human', 'levels.csv' every 3::1 using 1:($9 > 0 ? $9 : 1/0) with linespoints title 'expert', 'levels.csv' every 3::2 using 1:($9 > 0 ? $9 : 1/0) with linespoints title 'random'
unset multiplot
